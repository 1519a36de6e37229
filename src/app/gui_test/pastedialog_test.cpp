// The dialog of "Vložit souřadnice…": its texts shown whole at any size the
// user gives it, and its lines in the report's colours.

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/gui_test/guitest.h"
#include "app/pastedialog.h"
#include "compute/transformedpoint.h"
#include "input/pastedpoint.h"
#include "input/texttonumber.h"
#include "platform/regional.h"
#include "report/report.h"

namespace {

// Puts the text in at once with setText, not key by key, then runs the event loop so that the
// layout work it posts is done before the caller measures or grabs a label. A failed QVERIFY
// leaves this helper alone; the calling test goes on.
void Type(PasteDialog& dialog, const QString& text)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("pasteTextEdit"));
    QVERIFY(edit);
    edit->setText(text);
    QApplication::processEvents();
}

// Null when the dialog has no label of that object name, so tests check the pointer before they
// use it.
QLabel* Label(PasteDialog& dialog, const char* name)
{
    return dialog.findChild<QLabel*>(QString::fromLatin1(name));
}

/// Every shown label of the dialog as tall as its text needs at the width
/// it got, and inside the dialog.
void ExpectLabelsWhole(PasteDialog& dialog, const QString& what)
{
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // A hidden label, such as the note when there is nothing to note, may keep a stale size,
        // so it is not measured.
        if (!label->isVisible())
            continue;
        const QString where = QStringLiteral("%1, %2 at %3×%4: \"%5\"")
                                  .arg(what, label->objectName())
                                  .arg(dialog.width())
                                  .arg(dialog.height())
                                  .arg(label->text());
        // The height of wrapped text depends on the width, so it is asked for the width the label
        // really got; sizeHint would assume a width of its own.
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        QVERIFY2(label->height() >= needed,
                 qPrintable(QStringLiteral("%1: %2 px of %3").arg(where).arg(label->height()).arg(needed)));
        // A label's position is relative to its parent, which need not be the dialog, hence mapTo
        // before the rectangles are compared.
        QVERIFY2(dialog.rect().contains(QRect(label->mapTo(&dialog, QPoint(0, 0)), label->size())), qPrintable(where));
    }
}

/// Whether the label's picture holds ink of `colour` and no other: every
/// pixel that stands out from the ground lies between the ground and
/// `colour` (a glyph's soft edge mixes the two), none towards black or
/// another colour.
bool InkOnlyIn(QLabel* label, const QColor& colour)
{
    const QImage picture = label->grab().toImage();
    const QColor ground = label->palette().color(QPalette::Window);
    const double g[3] = {double(ground.red()), double(ground.green()), double(ground.blue())};
    // Colours are treated as points in RGB space with the ground as origin; `d` leads from there
    // to `colour`. The two must differ, or the division by `length2` below is by zero.
    const double d[3] = {colour.red() - g[0], colour.green() - g[1], colour.blue() - g[2]};
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    bool ink = false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.alpha() < 128)
                continue; // the ground shows through
            const double p[3] = {pixel.red() - g[0], pixel.green() - g[1], pixel.blue() - g[2]};
            // `t` tells how far along the way from ground to colour the pixel lies: 0 is ground, 1
            // full ink. Clamping makes a pixel past either end count its distance from that end.
            const double t = std::clamp((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length2, 0.0, 1.0);
            // Squared distance from the line between the two. With ground 240,240,240 and colour
            // 0,0,255, a black pixel gets t of about 0.97 but lies some 255 away and fails; the
            // half-tone 120,120,247 lies less than 1 away and passes.
            double off = 0;
            for (int i = 0; i < 3; ++i)
                off += (p[i] - t * d[i]) * (p[i] - t * d[i]);
            // Tested before the distance from the line, so faint edges of any hue are passed over:
            // 210,210,210 on a ground of 240,240,240 is only about 52 away.
            if (std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) < 60)
                continue; // ground
            if (std::sqrt(off) > 50)
                return false;
            // Pale edges alone do not count as ink: the half-tone with t near 0.5 is accepted but
            // proves nothing, so an empty label gives false.
            ink = ink || t > 0.6;
        }
    return ink;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared; a slot ending in `_data` fills
// the table for the test of the same name.
class PasteDialogTest : public QObject {
    Q_OBJECT
private slots:
    void labelsAsTallAsTheirTexts_data();
    void labelsAsTallAsTheirTexts();
    void linesInTheReportsColoursAtAnySize();
    void decimalDegreesInDmsFields_data();
    void decimalDegreesInDmsFields();
    void opensWithTheClipboardAndPreviewsAPointAbroad();
};

void PasteDialogTest::labelsAsTallAsTheirTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ending"); // how the last shown line ends
    QTest::newRow("outside the transformation's area") << QStringLiteral("48 N 2 E")
                                                       << QStringLiteral("jen přibližná");
    QTest::newRow("the longest message") << QStringLiteral("50S 14E") << QStringLiteral("znaménko.");
    QTest::newRow("EPSG:5514") << QStringLiteral("-742798,75 -1043010,48") << QStringLiteral("bez transformace)");
}

void PasteDialogTest::labelsAsTallAsTheirTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, ending);
    PasteDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Type(dialog, text);
    const QLabel* note = Label(dialog, "pasteNoteLabel");
    const QLabel* reading = Label(dialog, "pasteReadingLabel");
    QVERIFY(note && reading);
    // The note stands last when it is shown; otherwise the reading is the last line. Checking its
    // ending makes sure the row still brings up the text it was chosen for.
    const QString last = note->isVisible() ? note->text() : reading->text();
    QVERIFY2(last.endsWith(ending), qPrintable(last));
    ExpectLabelsWhole(dialog, QStringLiteral("as opened"));
    // Narrowed and widened by hand: at every width the texts stay whole.
    for (const QSize size : {QSize(dialog.minimumWidth(), dialog.height()), QSize(1200, dialog.height()),
                             QSize(dialog.minimumWidth(), 80)}) {
        // The sizes were all worked out before the first resize, so the first two keep the height
        // the dialog opened with. Qt raises a size below the minimum, so the height of 80 asks for
        // the lowest the dialog allows.
        dialog.resize(size);
        QApplication::processEvents();
        ExpectLabelsWhole(dialog, QStringLiteral("resized"));
    }
    // Typed over with a short text and back, the dialog follows.
    Type(dialog, QStringLiteral("50.0875N, 14.4214E"));
    ExpectLabelsWhole(dialog, QStringLiteral("short text"));
    Type(dialog, text);
    ExpectLabelsWhole(dialog, QStringLiteral("typed again"));
}

void PasteDialogTest::linesInTheReportsColoursAtAnySize()
{
    PasteDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Type(dialog, QStringLiteral("48 N 2 E"));
    // When the variable names a file, a picture of the dialog is saved there for viewing; the
    // checks do not depend on it.
    if (!qEnvironmentVariableIsEmpty("KLADOMER_PASTE_PNG"))
        dialog.grab().save(qEnvironmentVariable("KLADOMER_PASTE_PNG"));
    QLabel* reading = Label(dialog, "pasteReadingLabel");
    QLabel* note = Label(dialog, "pasteNoteLabel");
    QVERIFY(reading && note);
    // Built from pointer and length, so the constant needs no terminating null.
    QCOMPARE(note->text(), QString::fromUtf8(kladomer::ApproximateLine.data(), qsizetype(kladomer::ApproximateLine.size())));
    const QColor blue = guitest::ReportInk(kladomer::ReportColour::Blue);
    const QColor red = guitest::ReportInk(kladomer::ReportColour::Red);
    for (const QSize size : {dialog.size(), QSize(1100, 500), QSize(dialog.minimumWidth(), 300)}) {
        dialog.resize(size);
        QApplication::processEvents();
        QVERIFY2(InkOnlyIn(reading, blue), qPrintable(QStringLiteral("%1×%2").arg(size.width()).arg(size.height())));
        QVERIFY2(InkOnlyIn(note, red), qPrintable(QStringLiteral("%1×%2").arg(size.width()).arg(size.height())));
    }
    // A text that is not understood says why in red; the note goes.
    Type(dialog, QStringLiteral("50S 14E"));
    QVERIFY(!note->isVisible());
    // The same label was blue for a text that was understood, so its colour must change with the
    // outcome, not just its words.
    QVERIFY(InkOnlyIn(reading, red));
}

void PasteDialogTest::decimalDegreesInDmsFields_data()
{
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("s");
    // 0,857537627158 × 60 = 51,45225762948 minutes, and 0,45225762948 × 60 = 27,1354577688
    // seconds, which is rounded to eight decimals.
    QTest::newRow("Paris, Bessel latitude") << "48,857537627158" << "48" << "51" << "27,13545777";
    QTest::newRow("whole minutes") << "0,5" << "0" << "30" << "0";
    QTest::newRow("whole degrees") << "14" << "14" << "0" << "0";
    // The seconds come to 59,9999999964, which rounds to 60; that must carry through the minutes
    // to 15° 0′ 0″ and never show as 60.
    QTest::newRow("seconds carry into degrees") << "14,999999999999" << "15" << "0" << "0";
    // The counterpart of the carry: 59,9999976 is still below 60 at eight decimals, so it stays in
    // the seconds.
    QTest::newRow("just under a minute") << "49,016666666" << "49" << "0" << "59,9999976";
    // The fields hold the size of the angle only; the panel keeps the hemisphere in its `south`
    // and `west` flags.
    QTest::newRow("sign dropped") << "-2,25" << "2" << "15" << "0";
    QTest::newRow("not a number kept") << "abc" << "abc" << "0" << "0";
}

void PasteDialogTest::decimalDegreesInDmsFields()
{
    QFETCH(QString, degrees);
    QFETCH(QString, d);
    QFETCH(QString, m);
    QFETCH(QString, s);
    // Fixed separators, decimal comma and no-break space, keep the expected texts independent of
    // the machine's settings.
    const kladomer::RegionalSeparators czech{",", "\xc2\xa0"};
    const DmsFields fields = DecimalDegreesAsDms(degrees.toStdString(), czech);
    QCOMPARE(QString::fromStdString(fields.degrees), d);
    QCOMPARE(QString::fromStdString(fields.minutes), m);
    QCOMPARE(QString::fromStdString(fields.seconds), s);
}

void PasteDialogTest::opensWithTheClipboardAndPreviewsAPointAbroad()
{
    // Paris, copied from a web map: the dialog opens with it.
    const QString paris = QStringLiteral("48.8566 2.3522");
    // Must come before the dialog is built, as the test expects the text to be there on opening.
    QGuiApplication::clipboard()->setText(paris);
    PasteDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("pasteTextEdit"));
    QCOMPARE(edit->text(), paris);
    // All of it is selected, so that typing replaces it.
    QCOMPARE(edit->selectedText(), paris);
    QVERIFY(dialog.input().ok);

    // Outside the window of S-JTSK: no plane coordinates, but its WGS 84
    // and Bessel positions with numbers.
    const QString preview = Label(dialog, "pastePlaneLabel")->text();
    QVERIFY2(preview.contains(QStringLiteral("mimo okno souřadnic S-JTSK")), qPrintable(preview));
    QVERIFY2(preview.contains(QStringLiteral("WGS 84: 48,8566000° s. š., 2,3522000° v. d.")), qPrintable(preview));
    QVERIFY2(preview.contains(QStringLiteral("Bessel: 48° 51′ 27,135")), qPrintable(preview));
    QVERIFY2(!preview.contains(QStringLiteral("Y =")), qPrintable(preview));

    // The panel's fields in degrees, minutes and seconds, the same angle as
    // the Bessel decimal degrees the point transforms to.
    const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
    const kladomer::PastedReading pasted = kladomer::ReadPastedText(paris.toStdString(), separators);
    QVERIFY(pasted.point);
    // The same point prepared without the dialog, with the whole latitude as decimal degrees in
    // `latDeg`; it serves as the reference for the split fields.
    const kladomer::InputPanel decimal = kladomer::PreparePastedInput(*pasted.point, separators).panel;
    const kladomer::InputPanel& panel = dialog.input().panel;
    QCOMPARE(panel.mode, kladomer::InputMode::Geographic);
    QCOMPARE(QString::fromStdString(decimal.latDeg), QStringLiteral("48,857537627158"));
    QCOMPARE(panel.latDeg, std::string("48"));
    QCOMPARE(panel.latMin, std::string("51"));
    QVERIFY2(QString::fromStdString(panel.latSec).startsWith(QStringLiteral("27,135")), panel.latSec.c_str());
    // Puts an angle together again from its three fields. Results are dereferenced unchecked, so
    // each field must read as a number.
    const auto angle = [&](const std::string& d, const std::string& m, const std::string& s) {
        return *kladomer::TextToNumber(d, separators) + *kladomer::TextToNumber(m, separators) / 60
               + *kladomer::TextToNumber(s, separators) / 3600;
    };
    // Rounding seconds to eight decimals shifts the angle by at most 0,000000005 / 3600, about
    // 1.4e-12 degrees, so 3e-12 allows for that and little more.
    QVERIFY(std::abs(angle(panel.latDeg, panel.latMin, panel.latSec) - *kladomer::TextToNumber(decimal.latDeg, separators)) < 3e-12);
    QVERIFY(std::abs(angle(panel.lonDeg, panel.lonMin, panel.lonSec) - *kladomer::TextToNumber(decimal.lonDeg, separators)) < 3e-12);
    QCOMPARE(panel.south, decimal.south);
    QCOMPARE(panel.west, decimal.west);

    // A clipboard that holds no short text leaves the field empty.
    QGuiApplication::clipboard()->setText(QString(500, QLatin1Char('x')));
    // Built after the clipboard has changed; the first dialog, still open, has no part in this
    // check.
    PasteDialog second;
    QVERIFY(second.findChild<QLineEdit*>(QStringLiteral("pasteTextEdit"))->text().isEmpty());
}

// The class with Q_OBJECT is defined in this source file, so its moc code has to be included here,
// after the definition.
KLADOMER_GUI_TEST_MAIN(PasteDialogTest)
#include "pastedialog_test.moc"
