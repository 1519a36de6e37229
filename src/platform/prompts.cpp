#include "platform/prompts.h"

#include <QApplication>

#include "input/readinput.h"
#include "platform/screenfit.h"

namespace kladomer {
namespace {

class DialogPrompts final : public Prompts {
public:
    void error(QWidget* parent, const QString& text) override
    {
        // An error box has its kind's own caption; an empty one would leave
        // the desktop to show the program's title, the caption of the plain
        // messages.
        // A library's whole text after the reason (GDAL's SQL, some kilobytes
        // of it on a full disk) goes under "Show Details…", so that the box
        // says the reason in a line or two and keeps to the screen.
        const qsizetype details = text.indexOf(DetailsMarker);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Chyba"), BreakableText(text.left(details)),
                        QMessageBox::Ok, parent);
        if (details >= 0)
            box.setDetailedText(text.mid(details + 1));
        KeepInsideScreen(&box);
        box.exec();
    }
    void information(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kladomer"), BreakableText(text), QMessageBox::Ok, parent);
        KeepInsideScreen(&box);
        box.exec();
    }
    QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons) override
    {
        // A long file name wraps at its slashes; the box stays on the screen.
        QMessageBox box(icon, caption, BreakableText(text), buttons, parent);
        KeepInsideScreen(&box);
        if (buttons.testFlag(QMessageBox::Cancel))
            box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        const auto button = static_cast<QMessageBox::StandardButton>(answer);
        return buttons.testFlag(button) ? button : QMessageBox::Cancel;
    }
};

DialogPrompts dialogPrompts;
// Not owned: whoever installs an object must keep it alive until install() is called with another
// one or with null.
Prompts* installed = nullptr;

} // namespace

Prompts& Prompts::current() { return installed ? *installed : dialogPrompts; }
void Prompts::install(Prompts* prompts) { installed = prompts; }

void ShowConversionError(QWidget* parent, const QString& conversionMessage)
{
    // The prefix is UTF-8 and is passed with its length, so it needs no terminating zero.
    Prompts::current().error(parent, QString::fromUtf8(ConversionErrorPrefix.data(),
                                                       qsizetype(ConversionErrorPrefix.size()))
                                         + conversionMessage);
}

} // namespace kladomer
