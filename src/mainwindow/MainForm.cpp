/*
 * Builds and runs the program's main window: a menu bar over a wiring board with picture buttons,
 * help spots, the model and port lists, a progress bar and a summary grid, all made from the
 * static tables below. Menu entries and buttons either call MainForm methods or run a WindowHooks
 * member through RunHook, so most dialogs are reached through hooks and not made here.
 * Configurator signals keep the lists, the drive version, the motion description and the summary
 * in step, and DriveTransfer moves the progress bar. Form_Load works on the widgets the
 * constructor built: it resets program state, fills the lists, starts communication and places the
 * window. Leaving goes through QuitGuard, then endProgram, which does its work once.
 */
#include "MainForm.h"

#include "About.h"
#include "Configurator.h"
#include "DriveLink.h"
#include "DriveQueries.h"
#include "DriveTransfer.h"
#include "FileCommands.h"
#include "FormHelpers.h"
#include "HelpPages.h"
#include "HelpScreen.h"
#include "HelpSpot.h"
#include "PictureButton.h"
#include "PrintCommand.h"
#include "Prompt.h"
#include "SerialPort.h"
#include "SummaryGrid.h"
#include "Twips.h"
#include "Version.h"
#include "WiringBoard.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

namespace {

// Window sizes, in twips. The design size is the inside under the menu bar;
// the minimum and the wide width are the window as a whole.
constexpr int DesignWidth = 11880;
constexpr int DesignHeight = 6450;
// outerMinimumSize caps this minimum at the design size plus the menu bar and frame, so the
// minimum never exceeds the size the window opens at.
constexpr int MinimumWidth = 9600;
constexpr int MinimumHeight = 7200;
constexpr int WideWidth = 12000;  // the width taken on screens wide enough for it

using Click = void (*)(MainForm&, Qt::KeyboardModifiers);

// One picture button: its object name, which m_buttons, summaryOpeners and tabOrder look it up by;
// the shown caption; the raised and pressed names given to PictureButton; and the click, run with
// the modifiers held.
struct ButtonRow {
    const char* name;
    const char* caption;
    const char* raised;
    const char* pressed;
    Click click;
};

// Only Motion reads the modifiers: Shift held opens the operating mode's own dialog instead of the
// motion menu.
const ButtonRow buttonRows[] = {
    {"Motor", "Motor", "MotorUp", "MotorDown",
     [](MainForm& m, Qt::KeyboardModifiers) { m.Motor_Click(); }},
    {"Motion", "Motion", "MotionUp", "MotionDown",
     [](MainForm& m, Qt::KeyboardModifiers k) { m.Motion_Click(k.testFlag(Qt::ShiftModifier)); }},
    {"Encoder", "Encoder", "EncoderUp", "EncoderDown",
     [](MainForm& m, Qt::KeyboardModifiers) { m.Encoder_Click(); }},
    {"IO", "I/O", "IOup", "IOdown",
     [](MainForm& m, Qt::KeyboardModifiers) { m.IO_Click(); }},
    {"Regen", "Regen", "RegenUp", "RegenDown",
     [](MainForm& m, Qt::KeyboardModifiers) { m.Regen_Click(); }},
    {"Upload", "Upload", "UploadUp", "UploadDown",
     [](MainForm& m, Qt::KeyboardModifiers) { m.Upload_Click(); }},
    {"Download", "Download", "DownloadUp", "DownloadDown",
     [](MainForm& m, Qt::KeyboardModifiers) { m.Download_Click(); }},
};

// A click on a block of the summary opens what the block's button opens.
struct SummaryOpener {
    int block;
    const char* button;
};

// Summary_Click finds the clicked block here, then its button by name in buttonRows; Upload and
// Download have no block, and a block not listed does nothing.
const SummaryOpener summaryOpeners[] = {
    {SummaryGrid::MotorBlock, "Motor"},   {SummaryGrid::MotionBlock, "Motion"},
    {SummaryGrid::RegenBlock, "Regen"},   {SummaryGrid::IOBlock, "IO"},
    {SummaryGrid::EncoderBlock, "Encoder"},
};

// The spot's objectName is its key in m_spots and its name in tabOrder; opener picks its help page
// unless byModel is set.
struct SpotRow {
    const char* name;
    const char* role;
    HelpOpener opener;
    bool byModel;  // the model label: the page follows the model list
};

// The model label's opener is not used: byModel sends its click to HSdomelabel_Click, which picks
// the overview page for the model shown in the list.
const SpotRow spotRows[] = {
    {"HSACPower",   "AC power connector",  HelpOpener::HSACPower, false},
    {"HSdomelabel", "Model label",         HelpOpener::MenuContents, true},
    {"HSencoder",   "Encoder connector",   HelpOpener::HSencoder, false},
    {"HSinout1",    "IN/OUT 1 connector",  HelpOpener::HSinout1, false},
    {"HSinout2",    "IN/OUT 2 connector",  HelpOpener::HSinout2, false},
    {"HSled",       "Status LED",          HelpOpener::HSled, false},
    {"HSrs485",     "RS-485 connector",    HelpOpener::HSrs485, false},
};

// The keyboard's way through the board.
const char* const tabOrder[] = {
    "Motion", "IO", "Encoder", "Regen", "Motor", "Upload", "Download", "ModelList", "CommList",
    "HSdomelabel", "HSled", "HSrs485", "HSinout1", "HSinout2", "HSencoder", "HSACPower",
};

using MenuClick = void (*)(MainForm&);
using Hook = std::function<void()> WindowHooks::*;

// The menu tree. An entry runs its click, or else its hook.
struct MenuRow {
    const char* menu;
    const char* caption;
    const char* name;
    MenuClick click;
    Hook hook;
};

// Rows are added in table order under the title whose caption equals the menu column; each row
// sets one of click and hook, and a row with neither gives an entry that does nothing.
const MenuRow menuRows[] = {
    {"File", "Open...", "MenuOpen", [](MainForm& m) { m.fileCommands().MenuOpen_Click(); }, nullptr},
    {"File", "Save", "MenuSave", [](MainForm& m) { m.fileCommands().MenuSave_Click(); }, nullptr},
    {"File", "Save As...", "MenuSaveAs", [](MainForm& m) { m.fileCommands().MenuSaveAs_Click(); }, nullptr},
    {"File", "Print...", "MenuPrint", [](MainForm& m) { m.printCommand().MenuPrint_Click(); }, nullptr},
    {"File", "Exit", "MenuExit", [](MainForm& m) { m.MenuExit_Click(); }, nullptr},
    {"Drive", "Alarm History", "MenuHistory", nullptr, &WindowHooks::showAlarmHistory},
    {"Drive", "Clear Alarm", "MenuClearFault", nullptr, &WindowHooks::clearAlarm},
    {"Drive", "Status Monitor...", "MenuIOStatus", nullptr, &WindowHooks::showStatusMonitor},
    {"Drive", "Restore Factory Defaults", "MenuRestore", nullptr, &WindowHooks::restoreFactoryDefaults},
    {"Drive", "TMX Terminal...", "MenuTerminal", [](MainForm& m) { m.MenuTerminal_Click(); }, nullptr},
    {"Drive", "Self Test", "MenuSelfTest", nullptr, &WindowHooks::showSelfTest},
    {"Help", "Contents", "MenuContents",
     [](MainForm& m) { m.OpenHelpPage(HelpPage(HelpOpener::MenuContents)); }, nullptr},
    {"Help", "Contact Us", "menuContactUs",
     [](MainForm& m) { m.OpenHelpPage(HelpPage(HelpOpener::MenuContactUs)); }, nullptr},
    {"Help", "Website", "menuWebSite", [](MainForm& m) { m.menuWebSite_Click(); }, nullptr},
    {"Help", "About", "MenuAbout", [](MainForm& m) { m.MenuAbout_Click(); }, nullptr},
};

struct MenuTitle {
    const char* caption;
    const char* name;
};

// Menus appear in this order; a caption here must match menuRows' menu column exactly, or those
// rows are never added.
const MenuTitle menuTitles[] = {{"File", "MenuFile"}, {"Drive", "MenuDrive"}, {"Help", "MenuHelp"}};

// A white, left-aligned, vertically centred label with an object name, so it can be found by name.
QLabel* BoardLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

}  // namespace

// The file and print commands are children of this window and use it as the parent of their
// dialogs.
MainForm::MainForm(Configurator& configurator, DriveLink& link, DriveQueries& queries, DriveTransfer& transfer,
                   const QString& programDir, QWidget* parent)
    : QMainWindow(parent),
      m_cfg(configurator),
      m_link(link),
      m_queries(queries),
      m_transfer(transfer),
      m_programDir(programDir)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(Configurator::ProgramTitle());

    // The caption's file part is set only through captionFileChanged, after an open or a save
    // under a new name.
    m_files = new FileCommands(this, m_cfg, m_cfg.prompt(), this);
    m_files->setStartFolder(m_programDir);
    connect(m_files, &FileCommands::captionFileChanged, this, &MainForm::setCaptionFile);
    m_print = new PrintCommand(this, m_cfg, m_cfg.prompt(), this);

    buildMenus();
    // buildBoard must run before the connections below, which capture m_modelList and m_commList
    // and connect to m_driveVersion; a null receiver would leave that connection unmade.
    buildBoard();

    // The main window's one key: Ctrl+T, consumed whether or not it opens anything.
    auto* terminalKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    terminalKey->setContext(Qt::WindowShortcut);
    connect(terminalKey, &QShortcut::activated, this, &MainForm::TerminalKey);

    // The lists follow the Configurator under a QSignalBlocker, so setting the index from code
    // reports nothing; user choices come through activated only.
    connect(&m_cfg, &Configurator::modelIndexChanged, this, [this](int row) {
        const QSignalBlocker block(m_modelList);
        m_modelList->setCurrentIndex(row);
    });
    connect(&m_cfg, &Configurator::commRowChanged, this, [this](int row) {
        const QSignalBlocker block(m_commList);
        m_commList->setCurrentIndex(row);
    });
    connect(&m_cfg, &Configurator::driveVersionChanged, m_driveVersion, &QLabel::setText);
    // menuWebSite_Click opens the site through this and shows the address instead when it returns
    // false.
    m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    connect(&m_cfg, &Configurator::motionDescChanged, this, &MainForm::showMotionDesc);
    connect(&m_cfg, &Configurator::summaryRefreshRequested, this, &MainForm::SummarizeAll);
    connect(&m_transfer, &DriveTransfer::progressChanged, this, &MainForm::setProgress);

    // frameExtra is zero before the window is shown, so this first minimum leaves out the frame;
    // showEvent sets it again once the frame is known.
    applyMinimumSize();
    // The opening size is the design inside plus the menu bar's height; placeAtStart may later
    // widen it.
    resize(designInnerSize() + QSize(0, menuBar()->sizeHint().height()));
}

// m_help is a QPointer, so data() is null once the viewer is gone and the delete then does
// nothing.
MainForm::~MainForm()
{
    // The help viewer is a window of its own, not a child of this one.
    delete m_help.data();
}

// For each title, scans all of menuRows for its rows; each action is kept by object name for
// menuEntry.
void MainForm::buildMenus()
{
    for (const MenuTitle& t : menuTitles) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(t.caption));
        menu->setObjectName(QString::fromLatin1(t.name));
        menu->setAccessibleName(QString::fromLatin1(t.caption));
        menu->menuAction()->setObjectName(QString::fromLatin1(t.name));
        for (const MenuRow& row : menuRows) {
            if (qstrcmp(row.menu, t.caption) != 0)
                continue;
            QAction* action = menu->addAction(QString::fromLatin1(row.caption));
            action->setObjectName(QString::fromLatin1(row.name));
            m_menuEntries.insert(action->objectName(), action);
            const MenuClick click = row.click;
            const Hook hook = row.hook;
            // The hook is read from m_hooks when the entry is triggered, not when it is connected,
            // so a hook set after construction is the one run.
            if (click)
                connect(action, &QAction::triggered, this, [this, click] { click(*this); });
            else if (hook)
                connect(action, &QAction::triggered, this, [this, hook] { RunHook(m_hooks.*hook); });
        }
    }
}

void MainForm::buildBoard()
{
    // The board and the grid panel share the width by stretch 5 to 2, with no margins or spacing
    // between them.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_board = new WiringBoard(central);
    layout->addWidget(m_board, 5);

    auto* gridPanel = new QFrame(central);
    gridPanel->setObjectName(QStringLiteral("GridPanel"));
    gridPanel->setFrameShape(QFrame::StyledPanel);
    // The grid takes a share of a wider window, never less than its two
    // columns and a scroll bar.
    gridPanel->setMinimumWidth(Twips(750 + 1350) + 50);
    gridPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(4, 4, 4, 4);
    m_summary = new SummaryGrid(m_cfg, gridPanel);
    gridLayout->addWidget(m_summary);
    // With stretch 2 against the board's 5, the grid gets about two sevenths of the width, but
    // never less than its minimum.
    layout->addWidget(gridPanel, 2);
    setCentralWidget(central);

    // The summary tells the board which blocks have been refreshed, and a click on a block comes
    // back with the block's first row and the modifiers.
    connect(m_summary, &SummaryGrid::blockRefreshed, m_board, &WiringBoard::setBlockRefreshed);
    connect(m_summary, &SummaryGrid::blockClicked, this, &MainForm::Summary_Click);

    // Each button starts as a child of the board; the click lambda reads the button's modifiers at
    // the moment of the click.
    for (const ButtonRow& row : buttonRows) {
        auto* button = new PictureButton(QString::fromLatin1(row.caption), QString::fromLatin1(row.raised),
                                         QString::fromLatin1(row.pressed), m_board);
        button->setObjectName(QString::fromLatin1(row.name));
        m_buttons.insert(button->objectName(), button);
        const Click click = row.click;
        connect(button, &QAbstractButton::clicked, this,
                [this, button, click] { click(*this, button->clickModifiers()); });
    }

    // The Motion button shares its panel with the motion description.
    auto* motionPanel = new QFrame(m_board);
    motionPanel->setObjectName(QStringLiteral("MotionPanel"));
    motionPanel->setFrameShape(QFrame::Panel);
    motionPanel->setFrameShadow(QFrame::Sunken);
    QPalette panelPalette = motionPanel->palette();
    panelPalette.setColor(QPalette::Window, QColor(28, 32, 39));
    motionPanel->setPalette(panelPalette);
    motionPanel->setAutoFillBackground(true);
    auto* motionLayout = new QHBoxLayout(motionPanel);
    motionLayout->setContentsMargins(4, 4, 4, 4);
    // Motion must be in buttonRows: value() returns null for a missing key. The button moves out
    // of the board into the panel, beside the description.
    PictureButton* motion = m_buttons.value(QStringLiteral("Motion"));
    motion->setParent(motionPanel);
    motion->setFixedSize(motion->sizeHint());
    motionLayout->addWidget(motion);
    m_motionDesc = BoardLabel(QString(), QStringLiteral("MotionDesc"), motionPanel);
    m_motionDesc->setWordWrap(true);
    motionLayout->addWidget(m_motionDesc, 1);
    // Example: a 100×40 size hint at scale 1.5 becomes a fixed 150×60; the description takes the
    // board's font in bold.
    connect(m_board, &WiringBoard::scaleChanged, this, [this, motion](double scale) {
        motion->setFixedSize(motion->sizeHint() * scale);
        QFont bold = m_board->font();
        bold.setBold(true);
        m_motionDesc->setFont(bold);
    });

    // The lists are labelled by their captions: a screen reader here takes
    // a list's current entry for its name and says the caption beside it.
    QLabel* driveCaption = BoardLabel(QStringLiteral("Drive"), QStringLiteral("DriveCaption"), m_board);
    m_modelList = new QComboBox(m_board);
    m_modelList->setObjectName(QStringLiteral("ModelList"));
    m_modelList->setAccessibleName(QStringLiteral("Drive"));
    driveCaption->setBuddy(m_modelList);
    // activated fires only on a user's choice, so the index set from modelIndexChanged does not
    // call selectModel back.
    connect(m_modelList, &QComboBox::activated, this, [this](int row) { m_cfg.selectModel(row); });

    // The revision caption is kept in no member: nothing changes it after this.
    BoardLabel(QStringLiteral("Revision"), QStringLiteral("RevisionCaption"), m_board);
    m_driveVersion = BoardLabel(QString(), QStringLiteral("DriveVersion"), m_board);
    // No fixed accessible name: a screen reader reads the version shown
    // ("1.04 k"); the description says what it is.
    m_driveVersion->setAccessibleDescription(QStringLiteral("Drive firmware revision"));
    m_driveVersion->setFrameShape(QFrame::Panel);
    m_driveVersion->setFrameShadow(QFrame::Sunken);

    QLabel* commCaption = BoardLabel(QStringLiteral("Port"), QStringLiteral("CommCaption"), m_board);
    m_commList = new QComboBox(m_board);
    m_commList->setObjectName(QStringLiteral("CommList"));
    m_commList->setAccessibleName(QStringLiteral("Port"));
    commCaption->setBuddy(m_commList);
    connect(m_commList, &QComboBox::activated, this, [this](int row) { m_cfg.selectCommRow(row); });

    // The bar runs 0 to 100 without text; setProgress clamps what DriveTransfer reports to that
    // range.
    m_progBar = new QProgressBar(m_board);
    m_progBar->setObjectName(QStringLiteral("ProgBar"));
    m_progBar->setAccessibleName(QStringLiteral("Transfer progress"));
    m_progBar->setRange(0, 100);
    m_progBar->setValue(0);
    m_progBar->setTextVisible(false);

    for (const SpotRow& row : spotRows) {
        auto* spot = new HelpSpot(QString::fromLatin1(row.name), QString::fromLatin1(row.role), m_board);
        m_spots.insert(spot->objectName(), spot);
        const HelpOpener opener = row.opener;
        // The model label's page depends on the list's current row, so it has its own slot; the
        // other spots capture their fixed opener.
        if (row.byModel)
            connect(spot, &QAbstractButton::clicked, this, &MainForm::HSdomelabel_Click);
        else
            connect(spot, &QAbstractButton::clicked, this, [this, opener] { OpenHelpPage(HelpPage(opener)); });
    }

    // Tab goes down the picture buttons as they stand on the board, then to
    // Upload, Download and the two lists, then over the drive picture from
    // top to bottom.
    QWidget* previous = nullptr;
    // findChild searches all of the board's descendants, so it finds Motion inside its panel; a
    // name not found is skipped and the chain joins its neighbours.
    for (const char* name : tabOrder) {
        QWidget* next = m_board->findChild<QWidget*>(QString::fromLatin1(name));
        if (previous && next)
            setTabOrder(previous, next);
        if (next)
            previous = next;
    }
}

// Resets the shared ProgramState, then fills the lists and starts communication; the steps after
// StartComm read the settings and the lists set up before it.
void MainForm::Form_Load()
{
    ProgramState& st = m_cfg.state();
    st.ProgramVersion = ProgramVersion();
    st.HelpPath = m_programDir + QStringLiteral("/KORV4 help/");

    // Whatever the link has already received is cleared before the port is started.
    m_link.ClearReceived();
    st.CurrentFile.clear();
    st.ClearingFault = false;
    st.UpdatingControls = false;
    st.TerminalMode = false;
    st.CommPortNumber = 1;

    // selectModel(1) picks row 1, the second name of ModelNames, after the list is filled.
    LoadModelList();
    LoadCommList();
    RunHook(m_hooks.loadIODialog);
    // An empty file gives the caption "<title>  V<version> - untitled".
    setCaptionFile(QString());
    st.FirmwareVersion = 0.0f;

    // Only zero or non-zero of StartComm's result is used; SettingsChanged and InertiaSet are
    // cleared after it, so anything the start set on them is dropped.
    const int opened = m_link.StartComm();
    st.SettingsChanged = false;
    st.InertiaSet = false;
    // Only drives of other families answer the presence test; ours greet
    // the program themselves when they power up.
    if (opened != 0 && m_queries.DriveStillThere())
        m_queries.CheckDrive();

    placeAtStart();
    InitVars(m_cfg.settings());
    m_cfg.ShowMotionDesc();
    RunHook(m_hooks.loadMotorDialog);
    m_summary->SummaryInit();
}

// The list is cleared and refilled from ModelNames, then the Configurator is set to row 1.
void MainForm::LoadModelList()
{
    m_modelList->clear();
    m_modelList->addItems(Configurator::ModelNames());
    m_cfg.selectModel(1);
}

// Eight fixed entries, COM1 to COM8 on rows 0 to 7, with none current until commRowChanged; the
// blocker keeps the clear and adds from being reported.
void MainForm::LoadCommList()
{
    const QSignalBlocker block(m_commList);
    m_commList->clear();
    for (int n = 1; n <= 8; ++n)
        m_commList->addItem(QStringLiteral("COM%1").arg(n));
    m_commList->setCurrentIndex(-1);
}

QSize MainForm::designInnerSize()
{
    return QSize(Twips(DesignWidth), Twips(DesignHeight));
}

// Zero until shown, while the window system has drawn no frame; a negative part is raised to zero.
// Example: a 1016×760 frame around a 1000×730 inside gives 16×30.
QSize MainForm::frameExtra() const
{
    if (!isVisible())
        return QSize(0, 0);
    return (frameGeometry().size() - geometry().size()).expandedTo(QSize(0, 0));
}

// The twips minimum, bounded part by part by the design outer size: a 640×500 minimum against an
// 800×480 design gives 640×480.
QSize MainForm::outerMinimumSize() const
{
    const QSize extra = frameExtra();
    const QSize designOuter = designInnerSize() + QSize(0, menuBar()->sizeHint().height()) + extra;
    return QSize(Twips(MinimumWidth), Twips(MinimumHeight)).boundedTo(designOuter);
}

void MainForm::applyMinimumSize()
{
    // Qt keeps a minimum for the inside of the frame; the form's minimum is
    // the window as a whole, so the frame the window system draws (known
    // once the window is shown, and when it changes) is taken off it.
    const QSize inside = (outerMinimumSize() - frameExtra()).expandedTo(QSize(0, 0));
    // Set only when it differs, as this runs on every show, resize and move.
    if (minimumSize() != inside)
        setMinimumSize(inside);
}

void MainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    applyMinimumSize();
}

void MainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    applyMinimumSize();
}

void MainForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    applyMinimumSize();
}

// Uses the window's screen, else the primary; with neither the window stays put. The width becomes
// WideWidth only when the screen's full width is at least that; the frame is then centred on the
// screen.
void MainForm::placeAtStart()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    if (area.width() >= Twips(WideWidth))
        resize(Twips(WideWidth), height());
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

// Example: with no file, "<title>  V<version> - untitled"; with a path, the path in place of
// "untitled".
QString MainForm::Caption(const QString& file)
{
    return Configurator::ProgramTitle() + QStringLiteral("  V") + ProgramVersion() + QStringLiteral(" - ") +
           (file.isEmpty() ? QStringLiteral("untitled") : file);
}

void MainForm::setCaptionFile(const QString& path)
{
    setWindowTitle(Caption(path));
}

void MainForm::SummarizeAll()
{
    m_summary->SummarizeAll();
}

QAction* MainForm::menuEntry(const QString& name) const
{
    return m_menuEntries.value(name);
}

QAction* MainForm::menuOpen() const { return menuEntry(QStringLiteral("MenuOpen")); }
QAction* MainForm::menuSave() const { return menuEntry(QStringLiteral("MenuSave")); }
QAction* MainForm::menuSaveAs() const { return menuEntry(QStringLiteral("MenuSaveAs")); }
QAction* MainForm::menuPrint() const { return menuEntry(QStringLiteral("MenuPrint")); }

// Example: "Step && Direction" is shown as "Step & Direction".
void MainForm::showMotionDesc(const QString& caption)
{
    // The description is a caption in which "&&" draws one ampersand.
    QString text = caption;
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    m_motionDesc->setText(text);
}

bool MainForm::portOpen() const
{
    return m_link.port().isOpen();
}

// True without asking when nothing changed; otherwise only an OK answer lets the quit go on.
bool MainForm::QuitGuard()
{
    if (!m_cfg.state().SettingsChanged)
        return true;
    const Prompt::Answer answer = m_cfg.prompt().ask(
        QStringLiteral("Quit"),
        QStringLiteral("You have made changes without Saving or Downloading.  Do you really want to quit?"),
        Prompt::Icon::Question, Prompt::Buttons::OkCancel);
    return answer == Prompt::Answer::Ok;
}

// m_ending makes it run once: after MenuExit_Click, a later close event skips both the guard and
// this work.
void MainForm::endProgram()
{
    if (m_ending)
        return;
    m_ending = true;
    RunHook(m_hooks.closeOpenFile);
    if (m_help)
        m_help->hide();
    emit programEnding();
}

// The window is hidden, not closed; programEnding tells the rest of the program to finish.
void MainForm::MenuExit_Click()
{
    if (QuitGuard()) {
        endProgram();
        hide();
    }
}

// Once ending has begun the guard is not asked again; a refused guard leaves the window open.
void MainForm::closeEvent(QCloseEvent* event)
{
    if (!m_ending && !QuitGuard()) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

void MainForm::Motor_Click() { RunHook(m_hooks.showMotorDialog); }
void MainForm::Encoder_Click() { RunHook(m_hooks.showEncoderDialog); }
void MainForm::IO_Click() { RunHook(m_hooks.showIODialog); }
void MainForm::Regen_Click() { RunHook(m_hooks.showRegenDialog); }
void MainForm::Upload_Click() { m_transfer.Upload_Click(); }
void MainForm::Download_Click()
{
    // StallPrevent is read before and after the download; the encoder block is summarized again
    // only when it changed and that block is already refreshed.
    const bool stallPrevent = m_cfg.settings().StallPrevent;
    m_transfer.Download_Click();
    // Step positioning has no stall prevention: the download cleared it.
    if (m_cfg.settings().StallPrevent != stallPrevent && m_summary->isRefreshed(SummaryBlocks::EncoderBlock))
        refreshSummaryBlock(SummaryBlocks::EncoderBlock);
}

// A plain click opens the motion menu; Shift picks a dialog by OperatingMode, and modes without a
// case open nothing.
void MainForm::Motion_Click(bool shiftHeld)
{
    if (!shiftHeld) {
        RunHook(m_hooks.showMotionMenu);
        return;
    }
    const Settings& s = m_cfg.settings();
    // Modes 2 and 5 share the TMX dialog, opened with 2; mode 7 opens it with 7 and its own title;
    // mode 3 opens the velocity dialog for ControlMode 11, else the pulse and direction dialog.
    switch (s.OperatingMode) {
    case 2:
    case 5:
        RunHook(m_hooks.showTMXDialog, 2, QStringLiteral("TMX Configuration"));
        break;
    case 7:
        RunHook(m_hooks.showTMXDialog, 7, QStringLiteral("J Configuration"));
        break;
    case 3:
        if (s.ControlMode == 11)
            RunHook(m_hooks.showVelocityDialog);
        else
            RunHook(m_hooks.showPulseDirDialog);
        break;
    default:  // Ky program, Orvane hub: no dialog of their own
        break;
    }
}

// firstRow must equal a block constant exactly; the button's click gets the modifiers, so a
// Shift-click on the motion block acts as a Shift-click on Motion.
void MainForm::Summary_Click(int firstRow, Qt::KeyboardModifiers modifiers)
{
    for (const SummaryOpener& o : summaryOpeners) {
        if (o.block != firstRow)
            continue;
        for (const ButtonRow& b : buttonRows) {
            if (qstrcmp(b.name, o.button) == 0)
                b.click(*this, modifiers);
        }
    }
}

// Shared by the Ctrl+T key and the Drive menu entry; without an open port nothing opens.
void MainForm::TerminalKey()
{
    if (portOpen())
        RunHook(m_hooks.showTerminal);
}

void MainForm::MenuTerminal_Click()
{
    TerminalKey();
}

// currentIndex is -1 while the list is empty; it is passed to OverviewPage as it is.
void MainForm::HSdomelabel_Click()
{
    OpenHelpPage(OverviewPage(m_modelList->currentIndex()));
}

// Made on first use, without a parent, with the help path as it stands then; the destructor
// deletes it.
HelpScreen& MainForm::ensureHelpScreen()
{
    if (!m_help) {
        m_help = new HelpScreen(m_cfg.state().HelpPath);
        // Over the main window, where the user is looking; a viewer the
        // user moved keeps its place while it lives.
        CenterForm(*m_help, *this);
    }
    return *m_help;
}

void MainForm::refreshSummaryBlock(SummaryBlocks::Block firstRow)
{
    m_summary->SummarizeBlock(firstRow);
}

void MainForm::OpenHelpPage(const QString& pageRef)
{
    ensureHelpScreen().OpenHelpPage(pageRef);
}

void MainForm::menuWebSite_Click()
{
    // The help viewer shows the local pages only; the site opens in the
    // system's web browser. Without one the user gets the address to copy.
    const QString address = QString::fromLatin1(MakerWebsite);
    if (m_openUrl(QUrl(address)))
        return;
    m_cfg.prompt().tell(Configurator::ProgramTitle(),
                        QStringLiteral("The web site could not be opened: no web browser was found on this "
                                       "computer.\n\nIts address is %1\nCopy it into a web browser to visit it.")
                            .arg(address),
                        Prompt::Icon::Information);
}

// Made once and kept; prepare runs before each modal showing.
void MainForm::MenuAbout_Click()
{
    if (!m_about)
        m_about = new About(this);
    m_about->prepare();
    m_about->exec();
}

// Example: 120 shows as 100, and -5 as 0.
void MainForm::setProgress(int percent)
{
    m_progBar->setValue(qBound(0, percent, 100));
}
