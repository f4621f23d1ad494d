#include "vcardreader.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "codepage_qt.h"
#include "nativepath.h"
#include "runtime_error.h"
#include "store.h"

namespace {

constexpr qsizetype kChunk = 64 * 1024;

const QString kBeginVCard = QStringLiteral("BEGIN:VCARD");
const QString kGroupTrailer = QStringLiteral("=X-GNL;ENCODING=QUOTED-PRINTABLE;TYPE=UNKNOWN:");
const QString kQuotedPrintable = QStringLiteral("ENCODING=QUOTED-PRINTABLE:");
const QString kPersonalHead = QStringLiteral("X-JPGSH-PERSONAL:");
const QString kSoundParams = QStringLiteral("X-IRMC-N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE");
const QString kSuffix = QStringLiteral(".___");

// What a property line does, by its property name.
enum class Action {
  Drop,
  End,
  Begin,
  Version,
  Store,     // into its one slot
  Tel,       // first, second, third of the card
  Mail,
  Sound,     // decoded, one folded line joined
  ToneFile,  // every ".___" removed
  Picture,   // cut before the last ".___"
  Personal,  // decoded
  Note,      // decoded, folded lines joined
  Family,    // the first free slot of three
};

struct Rule {
  Action action = Action::Drop;
  int slot = 0;
};

const QHash<QString, Rule>& Rules() {
  static const QHash<QString, Rule> rules = [] {
    QHash<QString, Rule> r;
    r.insert(u"END"_qs, {Action::End});
    r.insert(u"BEGIN"_qs, {Action::Begin});
    r.insert(u"VERSION"_qs, {Action::Version});
    r.insert(u"N"_qs, {Action::Store, SlotName});
    r.insert(u"SOUND"_qs, {Action::Sound, SlotKana});
    r.insert(u"TEL"_qs, {Action::Tel, SlotTel1});
    r.insert(u"EMAIL"_qs, {Action::Mail, SlotMail1});
    r.insert(u"X-CLASS"_qs, {Action::Store, SlotClass});
    r.insert(u"X-GNO"_qs, {Action::Store, SlotGroupNo});
    r.insert(u"X-GN"_qs, {Action::Store, SlotGroupName});
    r.insert(u"X-REDUCTION"_qs, {Action::Store, SlotReduction});
    r.insert(u"ADR"_qs, {Action::Store, SlotAddress});
    r.insert(u"X-JPG-OWNER"_qs, {Action::Store, SlotOwner});
    r.insert(u"X-JPG-MDNO"_qs, {Action::Store, SlotMemoryNo});
    r.insert(u"X-JPGSH-RING-FILE"_qs, {Action::ToneFile, SlotRingFile});
    r.insert(u"X-JPGSH-MRING-FILE"_qs, {Action::ToneFile, SlotMailRingFile});
    r.insert(u"X-JPGSH-VIB-NO"_qs, {Action::Store, SlotVibNo});
    r.insert(u"X-JPGSH-MBLT-NO"_qs, {Action::Store, SlotLampNo});
    r.insert(u"X-JPGSH-SUBDSP-CP"_qs, {Action::Store, SlotSubColor});
    r.insert(u"X-JPGSH-SUBDSP-GP"_qs, {Action::Store, SlotSubGraphic});
    r.insert(u"X-JPGSH-MVIB-NO"_qs, {Action::Store, SlotMailVibNo});
    r.insert(u"X-JPGSH-MMBLT-NO"_qs, {Action::Store, SlotMailLampNo});
    r.insert(u"X-JPGSH-MSUBDSP-CP"_qs, {Action::Store, SlotMailSubColor});
    r.insert(u"X-JPGSH-MAILH-NO"_qs, {Action::Store, SlotMailFolder});
    r.insert(u"X-JPGSH-PHOTO-MAG"_qs, {Action::Store, SlotPhotoMag});
    r.insert(u"X-JPGSH-SMAILH-NO"_qs, {Action::Store, SlotSentFolder});
    r.insert(u"X-JPGSH-AAMAIL"_qs, {Action::Store, SlotAutoReply});
    r.insert(u"X-JPGSH-PICT-FILE"_qs, {Action::Picture, SlotPictFile});
    r.insert(u"X-JPGSH-PERSONAL"_qs, {Action::Personal, SlotPersonal});
    r.insert(u"NOTE"_qs, {Action::Note, SlotPersonal});
    // The families of three take their property names from the slot table.
    for (const SlotInfo& s : SlotTable()) {
      const QString name = QString::fromUtf16(s.propertyName);
      if (name.contains(u"-IND-") || name.contains(u"-SKY-")) {
        if (!r.contains(name)) r.insert(name, {Action::Family, s.slot});
      }
    }
    return r;
  }();
  return rules;
}

// Raises the error for a device that cannot be read.
[[noreturn]] void DeviceFailed(const QIODevice& device) {
  throw RuntimeError(ErrPathFileAccess, device.errorString());
}

// Puts the loading window away and shows the grid again on every way out.
class ReadingWindowGuard {
 public:
  ReadingWindowGuard(VCardReadView& view, bool shown) : view_(view) {
    if (!shown) view_.ShowLoadingWindow();
  }
  ~ReadingWindowGuard() {
    try {
      if (gridHidden_) view_.ShowGrid();
      view_.CloseLoadingWindow();
    } catch (...) {
      // Nothing more can be done for the windows on the way out.
    }
  }
  void GridHidden(bool hidden) { gridHidden_ = hidden; }

 private:
  VCardReadView& view_;
  bool gridHidden_ = false;
};

class Reading {
 public:
  Reading(QIODevice& device, VCardCoder& coder, VCardReadView& view)
      : device_(device), coder_(coder), view_(view) {}

  // `windowShown`: the caller has shown the loading window already.
  VCardReadResult Run(bool windowShown);

 private:
  void Rewind();
  bool FirstLineAccepted();
  int CountCards();
  void ReadCards();
  bool NextLine(QString& line);
  void ReadGroupLine(const QString& line);
  void Property(const QString& line, QString namePart, QString value);
  EntryData& Current();
  QString DecodeValue(const QString& coded) { return coder_.Decode(coded); }
  void FillGrid();

  QIODevice& device_;
  VCardCoder& coder_;
  VCardReadView& view_;
  VCardReadResult result_;

  // The reading's state.
  VCardLineReader* lines_ = nullptr;
  QByteArray raw_;
  int firstEntry_ = 1;
  int current_ = 1;
  int emptiedEntry_ = 0;   // the entry last emptied for the card read into it
  int highestEntry_ = 0;   // the highest entry this reading wrote
  int telCount_ = 0;
  int mailCount_ = 0;
  bool groupsExpected_ = true;
  bool keepGroupNames_ = false;
  bool stop_ = false;
};

void Reading::Rewind() {
  if (!device_.seek(0)) DeviceFailed(device_);
}

bool Reading::FirstLineAccepted() {
  Rewind();
  char head[7];
  qint64 got = 0;
  while (got < 7) {
    const qint64 n = device_.read(head + got, 7 - got);
    if (n < 0) DeviceFailed(device_);
    if (n == 0) break;
    got += n;
  }
  return IsVCardHead(QByteArray(head, static_cast<qsizetype>(got)));
}

int Reading::CountCards() {
  Rewind();
  VCardLineReader lines(device_);
  QByteArray line;
  int n = 0;
  const QByteArray begin = QByteArrayLiteral("BEGIN:VCARD");
  while (lines.Next(line)) {
    if (line == begin) ++n;
  }
  return n;
}

bool Reading::NextLine(QString& line) {
  if (!lines_->Next(raw_)) return false;
  line = VCardLineText(raw_);
  return true;
}

EntryData& Reading::Current() {
  EntryData& e = CardData.Entry(current_);
  if (emptiedEntry_ != current_) {
    e.Clear();
    emptiedEntry_ = current_;
  }
  highestEntry_ = std::max(highestEntry_, current_);
  return e;
}

void Reading::ReadGroupLine(const QString& first) {
  QString line = first;
  if (line.endsWith(u'=')) line.chop(1);
  if (!line.endsWith(u"TYPE=UNKNOWN:")) {
    // The definition goes on in exactly one more line, blanks removed.
    QString next;
    if (NextLine(next)) line += next.remove(u' ');
  }
  if (keepGroupNames_) return;
  line.remove(kGroupTrailer);
  const qsizetype p = line.indexOf(kQuotedPrintable);
  // A line without the coded name, or without the group's digit after
  // "X-GNO:", defines nothing.
  if (p < 0 || line.size() < 7) return;
  const QChar digit = line.at(6);
  if (digit < u'0' || digit > u'9') return;
  const qsizetype start = p + kQuotedPrintable.size();
  const qsizetype end = line.indexOf(kQuotedPrintable, start);
  const QString coded = end < 0 ? line.mid(start) : line.mid(start, end - start);
  QString name;
  if (coded.startsWith(u"=X-GNL")) {
    name = u"名称なし"_qs;
  } else {
    name = DecodeValue(coded);
    // A name the coding object cannot read stays as it stands in the file.
    if (coder_.LastDecodeFailed()) name = coded;
  }
  GroupName(digit.unicode() - u'0') = name;
}

void Reading::Property(const QString& line, QString namePart, QString value) {
  if (namePart.contains(u"X-VFGSH")) {
    namePart.replace(u"X-VFGSH-OWNER"_qs, u"X-JPG-OWNER"_qs);
    namePart.replace(u"X-VFGSH-MDNO"_qs, u"X-JPG-MDNO"_qs);
    namePart.replace(u"X-VFGSH"_qs, u"X-JPGSH"_qs);
  }
  QString name;
  QString params;
  const qsizetype semi = namePart.indexOf(u';');
  if (semi >= 0) {
    name = namePart.left(semi);
    params = namePart;
    params.remove(name + u';');
  } else {
    name = namePart;
  }

  const auto it = Rules().constFind(name);
  if (it == Rules().constEnd()) return;
  const Rule rule = *it;

  const auto store = [&](int slot, const QString& v) {
    EntryData& e = Current();
    e(slot, PartName) = name;
    e(slot, PartParams) = params;
    e(slot, PartValue) = v;
  };

  switch (rule.action) {
    case Action::Drop:
    case Action::Version:
      return;
    case Action::End:
      if (current_ == MaxCards) {
        stop_ = true;
        return;
      }
      {
        EntryData& e = Current();
        e(SlotRenumberMark, PartName) = u"RENUMBER"_qs;
        e(SlotRenumberMark, PartParams).clear();
        e(SlotRenumberMark, PartValue).clear();
      }
      ++current_;
      return;
    case Action::Begin:
      telCount_ = 0;
      mailCount_ = 0;
      return;
    case Action::Store:
      store(rule.slot, value);
      return;
    case Action::Tel:
      if (++telCount_ <= 3) store(rule.slot + telCount_ - 1, value);
      return;
    case Action::Mail:
      if (++mailCount_ <= 3) store(rule.slot + mailCount_ - 1, value);
      return;
    case Action::Sound: {
      params = kSoundParams;
      if (line.endsWith(u'=')) {
        if (value.endsWith(u'=')) value.chop(1);
        QString next;
        if (NextLine(next)) {
          const qsizetype blank = next.indexOf(u' ');
          if (blank >= 0) next.remove(blank, 1);
          value += next;
        }
      }
      store(rule.slot, DecodeValue(value));
      return;
    }
    case Action::ToneFile:
      value.remove(kSuffix);
      store(rule.slot, value);
      return;
    case Action::Picture: {
      const qsizetype p = value.lastIndexOf(kSuffix);
      if (p >= 0) value.truncate(p);
      store(rule.slot, value);
      return;
    }
    case Action::Personal: {
      // The value is what follows the property's own "X-JPGSH-PERSONAL:", up
      // to a second one; a line written with parameters or with the other
      // prefix has its value after the first ":".
      const qsizetype p = line.indexOf(kPersonalHead);
      QString coded = value;
      if (p >= 0) {
        const qsizetype start = p + kPersonalHead.size();
        const qsizetype end = line.indexOf(kPersonalHead, start);
        coded = end < 0 ? line.mid(start) : line.mid(start, end - start);
      }
      store(rule.slot, DecodeValue(coded));
      return;
    }
    case Action::Note:
      while (value.endsWith(u'=')) {
        value.chop(1);
        QString next;
        if (!NextLine(next)) break;
        value += next;
      }
      store(rule.slot, DecodeValue(value));
      return;
    case Action::Family: {
      EntryData& e = Current();
      for (int s = rule.slot; s < rule.slot + 3; ++s) {
        if (e(s, PartName).isEmpty()) {
          store(s, value);
          return;
        }
      }
      return;  // a fourth occurrence is dropped
    }
  }
}

void Reading::ReadCards() {
  Rewind();
  VCardLineReader lines(device_);
  lines_ = &lines;
  current_ = firstEntry_;
  QString line;
  const int total = result_.cardsInFile;
  while (!stop_ && NextLine(line)) {
    if (line == kBeginVCard) {
      ++result_.cardsRead;
      // The file may have grown since it was counted.
      const int percent =
          total > 0 ? static_cast<int>(std::min<qint64>(100, qint64(result_.cardsRead) * 100 / total)) : 100;
      view_.ShowProgress(percent, result_.cardsRead, total);
    }
    const qsizetype colon = line.indexOf(u':');
    QString namePart = colon < 0 ? line : line.left(colon);
    QString value = colon < 0 ? QString() : line.mid(colon + 1);
    if (namePart == u"BEGIN") groupsExpected_ = false;
    if (groupsExpected_ && namePart == u"X-GNO") {
      ReadGroupLine(line);
      continue;
    }
    Property(line, std::move(namePart), std::move(value));
  }
  lines_ = nullptr;
}

void Reading::FillGrid() {
  for (int i = firstEntry_; i <= MaxCards; ++i) {
    if (!CardData.HasName(i)) {
      if (i > 1) view_.RemoveGridRow(i);
      break;
    }
    view_.WriteGridRow(i);
    if (i < MaxCards) view_.AppendGridRow();
  }
}

VCardReadResult Reading::Run(bool windowShown) {
  ReadingWindowGuard guard(view_, windowShown);

  if (!FirstLineAccepted()) {
    view_.RefuseFile();
    result_.refused = true;
    return result_;
  }

  const int rows = view_.GridDataRows();
  if (CardData.IsEmpty() && rows == 1) {
    firstEntry_ = 1;
  } else {
    firstEntry_ = rows + 1;
    if (firstEntry_ > MaxCards) {
      // No entry is free: nothing is read, nothing changes.
      view_.RefuseStoreFull();
      result_.storeFull = true;
      return result_;
    }
    keepGroupNames_ = view_.AskKeepGroupNames();
    result_.appended = true;
    view_.AddReadingStarts();
    view_.AppendGridRow();
  }

  result_.cardsInFile = CountCards();

  // Whatever stops the reading, the grid shows what reached the store.
  std::exception_ptr failure;
  try {
    ReadCards();
  } catch (...) {
    failure = std::current_exception();
  }
  // The entries behind the ones read belong to no list; emptying them keeps
  // old values from showing up behind the file's cards, now or in the next
  // add reading.
  for (int e = std::max(highestEntry_ + 1, rows + 1); e <= MaxCards; ++e) CardData.Entry(e).Clear();

  view_.HideGrid();
  guard.GridHidden(true);
  FillGrid();
  view_.RemoveSortMarks();
  view_.RefreshGrid();
  view_.ShowGrid();
  guard.GridHidden(false);
  if (failure) std::rethrow_exception(failure);
  return result_;
}

}  // namespace

bool IsVCardHead(const QByteArray& head) {
  for (const char* name : {"BEGIN", "X-GNO"}) {
    if (!head.startsWith(name)) continue;
    if (head.size() == 5) return true;
    const char next = head.at(5);
    if (next == ':' || next == '\r' || next == '\n') return true;
  }
  return false;
}

VCardLineReader::VCardLineReader(QIODevice& device) : device_(device) {}

bool VCardLineReader::Fill() {
  if (atEnd_) return false;
  if (pos_ > 0) {
    buffer_.remove(0, pos_);
    pos_ = 0;
  }
  const qsizetype old = buffer_.size();
  buffer_.resize(old + kChunk);
  const qint64 n = device_.read(buffer_.data() + old, kChunk);
  if (n < 0) {
    buffer_.resize(old);
    DeviceFailed(device_);
  }
  buffer_.resize(old + n);
  if (n == 0) atEnd_ = true;
  return n > 0;
}

bool VCardLineReader::Next(QByteArray& line) {
  qsizetype scanned = pos_;
  for (;;) {
    const char* data = buffer_.constData();
    const qsizetype size = buffer_.size();
    qsizetype i = scanned;
    while (i < size && data[i] != '\r' && data[i] != '\n') ++i;
    if (i < size) {
      if (data[i] == '\r' && i + 1 == size && !atEnd_) {
        // An LF may follow in the part not read yet.
        const qsizetype offset = i - pos_;
        Fill();
        scanned = pos_ + offset;
        continue;
      }
      line = buffer_.sliced(pos_, i - pos_);
      qsizetype next = i + 1;
      if (data[i] == '\r' && next < size && data[next] == '\n') ++next;
      pos_ = next;
      return true;
    }
    const qsizetype offset = i - pos_;
    if (!Fill()) {
      if (pos_ >= buffer_.size()) return false;
      line = buffer_.sliced(pos_);
      pos_ = buffer_.size();
      return true;
    }
    scanned = pos_ + offset;
  }
}

QString VCardLineText(const QByteArray& bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return cp932::ToQString(bytes);
  }
  return QString::fromLatin1(bytes);
}

VCardReadResult ReadVCardDevice(QIODevice& device, VCardCoder& coder, VCardReadView& view) {
  return Reading(device, coder, view).Run(false);
}

VCardReadResult ReadVCardFile(const QString& path, VCardCoder& coder, VCardReadView& view) {
  // The loading window is up before the file is opened; a file that cannot
  // be opened takes it away again.
  view.ShowLoadingWindow();
  QFile file;
  try {
    // Opened first and then asked what it is: a pipe opened for a plain read
    // would wait for a writer, and a folder or a device is no phonebook file.
    const int fd = path.isEmpty() ? -1
                                  : ::open(NativePath(path).constData(),
                                           O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      const int err = path.isEmpty() ? ENOENT : errno;
      throw RuntimeError(err == ENOENT || err == ENOTDIR ? ErrFileNotFound
                         : err == EACCES || err == EPERM ? ErrPermissionDenied
                                                         : ErrPathFileAccess);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      throw RuntimeError(ErrPathFileAccess);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
      ::close(fd);
      throw RuntimeError(ErrPathFileAccess, file.errorString());
    }
  } catch (...) {
    view.CloseLoadingWindow();
    throw;
  }
  return Reading(file, coder, view).Run(true);
}
