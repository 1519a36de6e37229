// TEMPORARY shell: replaced by the real About box.
#include "document/about.h"
TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {}
