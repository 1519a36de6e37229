// TEMPORARY shell: replaced by the real map window.
#include "overview/svet.h"
TFormSvet::TFormSvet(std::function<kladomer::InputPanel()> readMainWindow, QWidget* parent)
    : QWidget(parent), readMainWindow_(std::move(readMainWindow)) {}
void TFormSvet::setCzechMap(TFormCR* czechMap) { czechMap_ = czechMap; }
