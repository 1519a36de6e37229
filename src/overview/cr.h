#pragma once
// Overview map of the Czech Republic with the point's marker and the name of
// its SMO-5 block.  A non-modal window, created hidden once and then only
// shown and hidden; each change from hidden to visible reads the main
// window's input fields afresh.

#include <functional>

#include <QWidget>

#include "input/readinput.h"

class QLabel;
class QPushButton;
class TFormSvet;

class TFormCR : public QWidget {
    Q_OBJECT
public:
    /// `readMainWindow` returns the main window's input fields as they stand.
    explicit TFormCR(std::function<kladomer::InputPanel()> readMainWindow, QWidget* parent = nullptr);
    void setWorldMap(TFormSvet* worldMap);

    /// Showing a window that is already visible only brings it to the front.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void Button1Click();
    void Button2Click();

private:
    void FormShow();

    std::function<kladomer::InputPanel()> readMainWindow_;
    TFormSvet* worldMap_ = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};
