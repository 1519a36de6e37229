/*
 * Turns typed or pasted text into an input panel ready for computing, and previews the result.
 * Each edit runs `readText`, which has `readPoint` fill `input_`, converts a point without S-JTSK
 * coordinates in `takeOutsidePoint`, then updates the labels, the OK button and the height.
 * `input_` is the state these steps share and what the caller fetches after the dialog closes, so
 * it has to be replaced before any of the later steps look at it.
 */
#include "app/pastedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

#include <QApplication>
#include <QClipboard>

#include "input/pastedpoint.h"
#include "input/texttonumber.h"
#include "app/previewlabels.h"
#include "app/windowfeedback.h"
#include "platform/regional.h"
#include "platform/screenfit.h"
#include "report/numberformat.h"

namespace {


/// Longer texts on the clipboard are not a point (a whole report, say).
constexpr qsizetype LongestClipboardPoint = 200;

} // namespace

// All three fields are cut from one integer that is rounded once, so a carry passes through all of
// them: 14.9999999999999 gives 15, 0, 0 and not 14, 59, 60. For 50.0875 the total is 180315
// seconds, which splits into 50, 5 and 15.
DmsFields DecimalDegreesAsDms(const std::string& degrees, const kladomer::RegionalSeparators& separators)
{
    const std::optional<double> value = kladomer::TextToNumber(degrees, separators);
    // Text that is no usable number comes back unchanged as the degrees, with zero minutes and
    // seconds. The limit of 360 also keeps the scaled total near 1.3e14 at most, well within a
    // `long long`.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 360)
        return {degrees, "0", "0"};
    // Counted in units of 1e-8″ (2.8e-12°), finer than the 1e-12° of the
    // degrees, so that minutes and seconds never carry 60.
    constexpr long long perSecond = 100000000;
    const long long total = std::llround(std::fabs(*value) * 3600.0 * double(perSecond));
    const long long whole = total / (3600 * perSecond);
    const long long minutes = total / (60 * perSecond) % 60;
    const long long inSecond = total % (60 * perSecond);
    std::string seconds = std::to_string(inSecond / perSecond);
    // Adding `perSecond` puts a 1 in front that `substr(1)` removes again, which keeps the leading
    // zeros: a remainder of 5000000 becomes "105000000", then "05000000", and "05" once the
    // trailing zeros are gone.
    std::string fraction = std::to_string(perSecond + inSecond % perSecond).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        seconds += separators.decimal + fraction;
    return {std::to_string(whole), std::to_string(minutes), seconds};
}

PasteDialog::PasteDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pasteDialog"));
    setWindowTitle(QStringLiteral("Vložit souřadnice"));

    auto* prompt = new QLabel(QStringLiteral("Souřadnice &WGS 84 (např. 50.0875N, 14.4214E) nebo EPSG:5514 (E N):"),
                              this);
    textEdit_ = new QLineEdit(this);
    textEdit_->setObjectName(QStringLiteral("pasteTextEdit"));
    textEdit_->setMinimumWidth(420);
    prompt->setObjectName(QStringLiteral("pastePromptLabel"));
    prompt->setWordWrap(true);
    prompt->setBuddy(textEdit_);
    readingLabel_ = MakePreviewLabel(QStringLiteral("pasteReadingLabel"), this);
    noteLabel_ = MakePreviewLabel(QStringLiteral("pasteNoteLabel"), this);
    planeLabel_ = MakePreviewLabel(QStringLiteral("pastePlaneLabel"), this);
    buttons_ = MakeOkStornoButtons(this);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* line : std::initializer_list<QWidget*>{prompt, textEdit_, readingLabel_, noteLabel_, planeLabel_, buttons_})
        layout->addWidget(line);

    kladomer::KeepInsideScreen(this);
    // Connected before the clipboard text is set below, and after the labels and buttons exist,
    // because `readText` uses them all.
    connect(textEdit_, &QLineEdit::textChanged, this, &PasteDialog::readText);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The point the user has just copied is what the command is for: the
    // dialog opens with it, selected, so that typing replaces it.
    QString clipboard = QGuiApplication::clipboard()->text().trimmed();
    // The field holds a single line, so a point copied as two lines, latitude over longitude, is
    // joined with spaces first.
    clipboard.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!clipboard.isEmpty() && clipboard.size() <= LongestClipboardPoint) {
        textEdit_->setText(clipboard);
        textEdit_->selectAll();
    }
    // With nothing taken from the clipboard the text never changed and no signal came, so this
    // call shows the prompt and disables OK. After a clipboard text it only repeats the reading.
    readText();
}

// The separators are fetched anew for each reading, and the same ones serve parsing and display.
// `readPoint` must come first, since the plane line and the OK button both depend on the `input_`
// it leaves.
void PasteDialog::readText()
{
    const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
    const std::vector<kladomer::ReportLine> lines = readPoint(textEdit_->text().trimmed().toStdString(), separators);
    QString plane;
    if (input_.ok && input_.panel.mode == kladomer::InputMode::Sjtsk)
        plane = QStringLiteral("S-JTSK: Y = %1 m, X = %2 m").arg(FromUtf8(input_.panel.yText), FromUtf8(input_.panel.xText));
    else if (input_.ok)
        plane = takeOutsidePoint(separators);
    showPreview(lines, plane);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(input_.ok);
    fitToText();
}

std::vector<kladomer::ReportLine> PasteDialog::readPoint(const std::string& text,
                                                         const kladomer::RegionalSeparators& separators)
{
    // Cleared before anything can return early, so that a point understood a moment ago cannot be
    // accepted with a text that no longer reads as one.
    input_ = {};
    if (text.empty())
        return {{"Vložte souřadnice bodu.", kladomer::ReportColour::Black}};
    const kladomer::PastedReading pasted = kladomer::ReadPastedText(text, separators);
    if (!pasted.point)
        return {{pasted.error, kladomer::ReportColour::Red}};
    // A text can read well as a point and still fail here, so there are two separate places an
    // error can come from.
    input_ = kladomer::PreparePastedInput(*pasted.point, separators);
    if (!input_.ok)
        return {{input_.error, kladomer::ReportColour::Red}};
    return input_.leadingLines;
}

// Rewrites `input_.panel` in place and may run only once per reading: a second pass would take the
// whole degrees as the input and set minutes and seconds to zero.
QString PasteDialog::takeOutsidePoint(const kladomer::RegionalSeparators& separators)
{
    // Outside the window of S-JTSK the panel takes the Bessel latitude and
    // longitude, in degrees, minutes and seconds as they are typed there.
    kladomer::InputPanel& panel = input_.panel;
    const DmsFields lat = DecimalDegreesAsDms(panel.latDeg, separators);
    const DmsFields lon = DecimalDegreesAsDms(panel.lonDeg, separators);
    // `south` and `west` stay as they are. They carry the signs that `DecimalDegreesAsDms`
    // dropped, and the text below takes its hemispheres from them.
    panel.latDeg = lat.degrees, panel.latMin = lat.minutes, panel.latSec = lat.seconds;
    panel.lonDeg = lon.degrees, panel.lonMin = lon.minutes, panel.lonSec = lon.seconds;
    QStringList outside{QStringLiteral("Bod leží mimo okno souřadnic S-JTSK.")};
    if (input_.wgs84)
        outside << QStringLiteral("WGS 84: ") + FromUtf8(kladomer::Wgs84PointText(*input_.wgs84, separators));
    outside << QStringLiteral("Bessel: %1° %2′ %3″ %4, %5° %6′ %7″ %8")
                   .arg(FromUtf8(lat.degrees), FromUtf8(lat.minutes), FromUtf8(lat.seconds),
                        panel.south ? QStringLiteral("j. š.") : QStringLiteral("s. š."), FromUtf8(lon.degrees),
                        FromUtf8(lon.minutes), FromUtf8(lon.seconds),
                        panel.west ? QStringLiteral("z. d.") : QStringLiteral("v. d."));
    return outside.join(QLatin1Char('\n'));
}

void PasteDialog::showPreview(const std::vector<kladomer::ReportLine>& lines, const QString& plane)
{
    // The lines as the report will show them: the first under the field,
    // the others (a red warning) under it, each in the report's colour.
    readingLabel_->setText(lines.empty() ? QString() : FromUtf8(lines.front().text));
    ShowInReportColour(readingLabel_, lines.empty() ? kladomer::ReportColour::Black : lines.front().colour);
    QStringList notes;
    kladomer::ReportColour noteColour = kladomer::ReportColour::Black;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        notes << FromUtf8(lines[i].text);
        // The notes share one label and so one colour, that of the last line.
        noteColour = lines[i].colour;
    }
    noteLabel_->setText(notes.join(QLatin1Char('\n')));
    ShowInReportColour(noteLabel_, noteColour);
    noteLabel_->setVisible(!notes.isEmpty());
    planeLabel_->setText(plane);
    planeLabel_->setVisible(!plane.isEmpty());
}

// Only ever makes the dialog taller. When the text gets shorter the minimum height drops, but the
// current height stays, so the window does not jump while the user types.
void PasteDialog::fitToText()
{
    QLayout* box = layout();
    // Drops the layout's cached sizes, so that the height is measured with the label texts just
    // set.
    box->invalidate();
    box->activate();
    const int needed = box->hasHeightForWidth() ? box->totalHeightForWidth(width()) : box->totalMinimumSize().height();
    setMinimumHeight(needed);
    if (height() < needed)
        resize(width(), needed);
}

void PasteDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // `fitToText` changes the height alone, so the resize it causes stops here and does not call
    // it again.
    if (event->oldSize().width() != event->size().width())
        fitToText();
}
