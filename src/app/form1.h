#pragma once
// TForm1: the main window.  The input panel for one point, the series check
// boxes, the menus and the tool bar of the commands, the results report and
// the status bar with the running help line.

#include <functional>

#include <QMainWindow>
#include <QPrinter>
#include <QString>

#include "input/readinput.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class TAboutBox;
class TFormCR;
class TFormSvet;
class TRichEdit;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    /// The secondary windows the commands show; created after this one.
    void setAboutBox(TAboutBox* aboutBox);
    void setMapWindows(TFormCR* czechMap, TFormSvet* worldMap);

    /// The input fields as they stand, for the compute command and the maps.
    kladomer::InputPanel ReadPanel() const;

    /// The program the report is handed to as a new mail ("xdg-email").
    void setMailProgram(const QString& program);
    /// The printer setting of the program, used by print and printer setup.
    QPrinter& printer();

    /// The file the report was last loaded from or saved to, or
    /// "Nepojmenovaný" while it has none.
    QString ReportFileName;

    // Input panel.
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* EditY = nullptr;
    QLineEdit* EditX = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* RadioButtonS = nullptr;
    QRadioButton* RadioButtonJ = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton* RadioButtonV = nullptr;
    QRadioButton* RadioButtonZ = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBoxGauss = nullptr;
    QCheckBox* CheckBoxSMO5 = nullptr;
    QCheckBox* CheckBoxxL1 = nullptr;
    QCheckBox* CheckBoxN = nullptr;

    TRichEdit* RichEdit1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QStatusBar* StatusBar = nullptr;

    // Commands: actions shared by menu items and tool buttons, and menu items
    // with handlers of their own.
    QAction* FileNew1 = nullptr;
    QAction* FileOpen1 = nullptr;
    QAction* FileSave1 = nullptr;
    QAction* FileSaveAs1 = nullptr;
    QAction* Tisk1 = nullptr;
    QAction* Nastaventisku1 = nullptr;
    QAction* FileSend1 = nullptr;
    QAction* FileExit1 = nullptr;
    QAction* PanelNastroju = nullptr;
    QAction* StavovyRadek = nullptr;
    QAction* EditCut1 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QAction* Del1 = nullptr;
    QAction* Vymazat1 = nullptr;
    QAction* WordWrap1 = nullptr;
    QAction* UrceniKladu1 = nullptr;
    QAction* Zobrazitnamap1 = nullptr;
    QAction* Gauss1 = nullptr;
    QAction* SMO5 = nullptr;
    QAction* xL1 = nullptr;
    QAction* Nomenklatura1 = nullptr;
    QAction* HelpAbout1 = nullptr;

    QMenu* Soubor1 = nullptr;
    QMenu* Zobrazit1 = nullptr;
    QMenu* Upravy1 = nullptr;
    QMenu* Vypocet1 = nullptr;
    QMenu* Napoveda1 = nullptr;

    QToolButton* ToolButton9 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton10 = nullptr;
    QToolButton* ToolButton7 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton5 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QToolButton* ToolButton15 = nullptr;
    QToolButton* ToolButton11 = nullptr;
    QToolButton* ToolButton12 = nullptr;

public slots:
    void RadioButton1Click();
    void RadioButton2Click();
    void ToolButton11Click();
    void UrceniKladu1Click();
    void ToolButton12Click();
    void Zobrazitnamap1Click();
    void Vypocet1Click();
    void Gauss1Click();
    void SMO5Click();
    void xL1Click();
    void Nomenklatura1Click();
    void FormResize();

    void FileNew1Execute();
    void FileOpen1Execute();
    void FileSave1Execute();
    void FileSaveAs1Execute();
    void FileExit1Execute();
    void Tisk1Click();
    void ToolButton10Click();
    void Nastaventisku1Click();
    void FileSend1Execute();
    void HelpAbout1Execute();

    void EditCut1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    void SelectAll1Click();
    void Del1Click();
    void Vymazat1Click();
    void ToolButton15Click();
    void WordWrap1Click();
    void PanelNastrojuClick();
    void StavovyRadekClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createInputPanel();
    void createReport();

    /// Asks whether to save unsaved changes before the report is discarded.
    /// True when the command may go on: nothing to save, No, or Yes and the
    /// report was saved.
    bool MaySetReportAside();
    /// Save and Save As; true when the report was written.
    bool SaveReport();
    bool SaveReportAs();
    bool WriteReportTo(const QString& path);
    void ResetReport();
    /// The text field of this window that has the keyboard focus, or nullptr.
    QWidget* FocusedTextField() const;
    void UpdateEditActions();

    QWidget* client_ = nullptr;
    TAboutBox* aboutBox_ = nullptr;
    TFormCR* formCR_ = nullptr;
    TFormSvet* formSvet_ = nullptr;
    QPrinter printer_;
    QString mailProgram_ = QStringLiteral("xdg-email");
};

/// The resource string of an untitled report.
inline const QString UntitledReportName = QStringLiteral("Nepojmenovaný");
