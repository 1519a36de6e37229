// TEMPORARY shell: replaced by the real map window.
#include "overview/cr.h"
TFormCR::TFormCR(std::function<kladomer::InputPanel()> readMainWindow, QWidget* parent)
    : QWidget(parent), readMainWindow_(std::move(readMainWindow)) {}
void TFormCR::setWorldMap(TFormSvet* worldMap) { worldMap_ = worldMap; }
