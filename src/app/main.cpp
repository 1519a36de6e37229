// Kladomer: the window program.  Builds the application and its four
// windows, then runs until the main window closes.

#include <memory>

#include "app/application.h"
#include "app/form1.h"
#include "document/about.h"
#include "overview/cr.h"
#include "overview/svet.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);

    auto Form1 = std::make_unique<TForm1>();
    auto* AboutBox = new TAboutBox(Form1.get());
    auto readMainWindow = [form = Form1.get()] { return form->ReadPanel(); };
    auto FormCR = std::make_unique<TFormCR>(readMainWindow);
    auto FormSvet = std::make_unique<TFormSvet>(readMainWindow);
    FormCR->setWorldMap(FormSvet.get());
    FormSvet->setCzechMap(FormCR.get());
    // Only the main window ends the program; an open map does not keep it
    // running.
    for (QWidget* secondary : {static_cast<QWidget*>(AboutBox), static_cast<QWidget*>(FormCR.get()),
                               static_cast<QWidget*>(FormSvet.get())})
        secondary->setAttribute(Qt::WA_QuitOnClose, false);
    Form1->setAboutBox(AboutBox);
    Form1->setMapWindows(FormCR.get(), FormSvet.get());

    Form1->show();
    const int result = application.exec();
    FormSvet.reset();
    FormCR.reset();
    return result;
}
