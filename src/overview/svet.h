#pragma once
// Overview map of the world with the point's marker.

#include <functional>

#include <QWidget>

#include "input/readinput.h"

class TFormCR;

class TFormSvet : public QWidget {
    Q_OBJECT
public:
    /// `readMainWindow` returns the main window's input fields as they stand.
    explicit TFormSvet(std::function<kladomer::InputPanel()> readMainWindow, QWidget* parent = nullptr);
    void setCzechMap(TFormCR* czechMap);

private:
    std::function<kladomer::InputPanel()> readMainWindow_;
    TFormCR* czechMap_ = nullptr;
};
