#pragma once
// Overview map of the Czech Republic with the point's marker and the name of
// its SMO-5 block.

#include <functional>

#include <QWidget>

#include "input/readinput.h"

class TFormSvet;

class TFormCR : public QWidget {
    Q_OBJECT
public:
    /// `readMainWindow` returns the main window's input fields as they stand.
    explicit TFormCR(std::function<kladomer::InputPanel()> readMainWindow, QWidget* parent = nullptr);
    void setWorldMap(TFormSvet* worldMap);

private:
    std::function<kladomer::InputPanel()> readMainWindow_;
    TFormSvet* worldMap_ = nullptr;
};
