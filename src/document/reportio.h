#pragma once
// Saving and loading the results report.  A report is written as plain text
// (each line followed by CR LF, no colours, UTF-8) and read either as rich
// text with its colours (a file that starts "{\rtf") or as plain text.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace kladomer {

/// The outcome of a file command: `error` is a sentence naming the file and
/// the reason, empty when `ok`.
struct FileResult {
    bool ok = false;
    QString error;
};

/// The report as plain text for writing or mailing: each line of the
/// document (a paragraph, or a line break inside one) followed by CR LF, no
/// colours, UTF-8.  An empty document gives an empty text.
QByteArray ReportTextCrLf(const QTextDocument& report);

/// The bytes of a saved report file: ReportTextCrLf, with a UTF-8 byte-order
/// mark in front when the text itself begins with U+FEFF, so that the
/// character is not read back as the mark of the file.
QByteArray ReportFileBytes(const QTextDocument& report);

/// Writes the report as plain text to `path` through a temporary file that
/// replaces the old one only once it is completely written: a failed save
/// leaves an existing file as it was.  Where the folder lets no temporary
/// file be made but the existing file may be written, the file is written in
/// place; its old content is put back when that write fails.
FileResult WriteReportFile(const QString& path, const QTextDocument& report);
/// The same for the bytes of a report file.
FileResult WriteReportFile(const QString& path, const QByteArray& bytes);

/// How a file is read: rich text when it is rich text, or always as plain
/// text (a rich-text file then shows its markup).
enum class LoadAs { RichOrPlainText, PlainText };

/// The largest report file that is loaded: 16 MiB, some 300 000 report
/// lines, which the report still shows and edits without delay.
inline constexpr qint64 ReportFileMaxBytes = 16 * 1024 * 1024;

/// The most lines a loaded report file may hold: twice the lines of a report
/// of ReportFileMaxBytes, so that a file of nothing but line ends (a few
/// bytes a line) is refused at once instead of filling the report with
/// millions of empty lines.
inline constexpr qsizetype ReportFileMaxLines = 400000;

/// Loads `path` into `report`, replacing its content.  Only a regular file
/// of at most ReportFileMaxBytes and ReportFileMaxLines lines is read; a folder, a named pipe, a device
/// or a socket is refused at once, never waited for.  A rich-text file
/// ("{\rtf" at the start) is read with its colours and bold, italic,
/// underline; a rich-text file that cannot be read, and any other file, as
/// plain text: UTF-16 after its byte-order mark, UTF-8 after its mark or
/// when valid UTF-8, else Windows-1250, with CR LF, LF or CR line ends (a
/// byte-order mark before rich text is skipped too).  The line end closing the last line does not add an empty
/// line, so a saved report loads back line for line.  On failure `report` is
/// left unchanged; running out of memory is a failure like any other (only
/// when it happens while `report` itself is being filled is `report` left
/// empty, so load into a document of its own where that matters).
/// With LoadAs::PlainText every file is read as plain text.
FileResult LoadReportFile(const QString& path, QTextDocument& report, LoadAs as = LoadAs::RichOrPlainText);

/// Loads `bytes` (the content of a report file) into `report` as above;
/// false, with `report` unchanged, when they hold more than
/// ReportFileMaxLines lines.
bool LoadReportBytes(const QByteArray& bytes, QTextDocument& report, LoadAs as = LoadAs::RichOrPlainText);

} // namespace kladomer
