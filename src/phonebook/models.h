// The seven handset models and the preset names of the current one.
//
// `ModelCode` holds one of the seven codes below; `SetModelTable` refills the
// seven name tables (RingName .. MailFolder, store.h) from it. The queries
// here answer the questions about a model that the file writers, the menus,
// the entry editor and the import keep asking, so each rule lives once.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The codes in menu order.
inline constexpr std::array<const char16_t*, 7> ModelCodes{u"SH51",  u"SH52",  u"SH53", u"601SH",
                                                           u"602SH", u"603SH", u"604SH"};

// Whether the text is exactly one of the seven codes (case-sensitive).
bool IsModelCode(QStringView code);

// The CSV export layout a model writes: one for SH51, one for SH52 and SH53,
// one for 601SH to 604SH.
enum class CsvLayout { SH51, SH52, V601 };
std::optional<CsvLayout> CsvLayoutOf(QStringView code);

// 601SH to 604SH: the models with a sent-mail folder, whose personal data the
// vCard writer writes as a coded NOTE.
bool IsVSeriesModel(QStringView code);

// 603SH and 604SH: the models with an automatic reply mail.
bool HasAutoReply(QStringView code);

// The form a user sees in the model menu: "J-SH51" for the codes beginning
// with "SH", "V601SH" for the others; empty for a text that is no model code.
QString ModelDisplayName(QStringView code);

// The status bar text: "機種：" followed by the display form; empty for a text
// that is no model code.
QString ModelStatusText(QStringView code);

// Rewrites the seven name tables for `ModelCode`. Any text that is not one of
// the seven codes leaves every table as it was.
void SetModelTable();
