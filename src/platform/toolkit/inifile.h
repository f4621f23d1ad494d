// The text of the settings file: an INI file in the layout QSettings writes
// (UTF-8, "[section]" lines, "key=value" lines, its quoting and escapes), read
// line by line and written back line by line, so that whatever the program
// does not know of it (comments, blank lines, keys and sections of its own)
// stays where it is.
//
// Damage is read as far as the file is sound: a byte order mark and NUL
// bytes are ignored, a line that is not UTF-8 text, or that is neither a
// section, a key with "=", a comment (";" or "#") nor blank, is dropped; the
// next write leaves a sound file. Values are read as QSettings read them,
// which wrote the file before: a value with unquoted commas is a list and
// reads as its items joined by commas, ";" outside quotes starts a comment.
// Unlike QSettings, a value ends with its line: a quote left open does not
// swallow the lines after it.
//
// Reading costs little more than a pass over the bytes: lines stay in the
// text read, and only the lines that are set are held apart.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

class IniDocument {
 public:
  IniDocument() = default;
  explicit IniDocument(QByteArray bytes);

  // The value of `key` in `section` (the empty section: the keys before any
  // section line, "[General]"); nothing when absent.
  std::optional<QString> Value(const QString& section, const QString& key) const;

  // Sets a value where the key stands, or adds the key at the end of its
  // section (a new section goes to the end). Returns whether the text changed.
  // An empty key is no key: nothing is set.
  bool SetValue(const QString& section, const QString& key, const QString& value);

  // Whether writing the text back would change it although no value was
  // set: something had to be dropped or mended when it was read.
  bool Mended() const { return mended_; }

  // The whole text, every line ended by "\n". Afterwards the document counts
  // as it was written.
  QByteArray ToBytes();

 private:
  struct Line {
    qsizetype from = 0, size = 0;  // the line in text_, without its end
    QByteArray own;                // the line's text when it is not the one read
    bool owned = false;
    bool header = false;
    int section = 0;               // the section's number; a section line's own
    QByteArrayView key;            // a key line's key as the file writes it; empty for other lines
    qsizetype equals = -1;         // where the key's "=" stands; -1: not a key line
    size_t hash = 0;               // of section and key, for finding a key line
  };
  // A key line for the search: few keys are asked for, so a scan of these
  // beats building a table of all of them.
  struct KeyRef {
    size_t hash;
    std::size_t line;
  };
  QByteArrayView TextOf(const Line& l) const;
  void AddLine(qsizetype from, qsizetype size, int& section);
  int SectionId(const QString& name);
  QByteArrayView StoredKey(QByteArrayView raw);
  std::optional<QString> ValueOf(const Line& l) const;
  void Reindex() const;
  const Line* Find(int section, QByteArrayView key) const;

  QByteArray text_;                              // as read, less NUL bytes
  std::vector<Line> lines_;
  QHash<QString, int> sectionIds_{{QString(), 0}};  // section -> number; 0: the keys before any section line
  std::deque<QByteArray> keys_;                  // keys not written as the file writes them, and added keys
  mutable std::vector<KeyRef> keyLines_;         // in the order of the lines
  mutable bool indexStale_ = true;
  bool mended_ = false;
};
