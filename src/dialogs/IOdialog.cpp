/*
 * Builds the I/O configuration dialog (motor enable, fault alarm, limit sensors, brake, motion
 * output and maximum deceleration) laid out in two columns. Each radio choice is made from a fixed
 * Option table by optionGroup, which adds each button to a QButtonGroup under its code; choices
 * are then read by checkedId and set by select. form collects the controls into an IOForm. fill
 * starts from that form, lets it take the settings and puts the result back into the controls.
 * writeSettings writes form() to the settings. The tach and limit lists get their rows only from
 * load and LoadLimitList.
 */
#include "IOdialog.h"

#include "Configurator.h"
#include "DialogControls.h"
#include "HelpPages.h"
#include "MainWindowServices.h"
#include "WindowHooks.h"
#include "NumberBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One option of a group: its control name, caption, accessible name (the
// caption when empty) and the code it stands for.
struct Option {
    const char* name;
    const char* caption;
    const char* accessible;
    // The button's id in its QButtonGroup. form reads it back through checkedId, which gives -1
    // when nothing is checked, so every code here is positive and the > 0 tests there can tell a
    // choice from none.
    int code;
};

// Codes 1 to 3. With no option checked, form reports 3 (automatically).
const Option EnableOptions[] = {
    {"optServoOpen", "When Enable input (X3) is open", nullptr, 1},
    {"optServoClosed", "When Enable input (X3) is closed", nullptr, 2},
    {"optEnableAuto", "Automatically", "Enable motor automatically", 3},
};
// Codes 1 to 3. With no option checked, form reports 3 (neither).
const Option AlarmOptions[] = {
    {"optCloseAlarm", "close alarm output (Y3)", "If a fault occurs close alarm output (Y3)", 1},
    {"optOpenAlarm", "open alarm output (Y3)", "If a fault occurs open alarm output (Y3)", 2},
    {"optNoAlarm", "neither", "If a fault occurs neither", 3},
};
// Only code 2 counts as releasing by opening the output; form turns any other state into closing.
const Option BrakeOptions[] = {
    {"optBrakeClose", "closing the Brake output", "Release brake by closing the Brake output", 1},
    {"optBrakeOpen", "opening the Brake output", "Release brake by opening the Brake output", 2},
};
// Codes come from IOForm. The constructor keeps the tach option out of the column and sets it in a
// row beside the pulses-per-rev list.
const Option MotionOptions[] = {
    {"optMotionOpen", "Open when motor is moving", nullptr, IOForm::MotionOpen},
    {"optMotionClosed", "Closed when motor is moving", nullptr, IOForm::MotionClosed},
    {"optMotionOff", "Not used", "Motion output not used", IOForm::MotionOff},
    {"optMotionTach", "Tach: ", "Motion output tach", IOForm::MotionTach},
};

// Makes one radio button per table entry, all parented to parent and added to one group so that
// they exclude each other. With a null layout, the buttons are left for the caller to place.
template <size_t N>
QButtonGroup* optionGroup(const Option (&options)[N], QWidget* parent, QLayout* layout)
{
    auto* group = new QButtonGroup(parent);
    for (const Option& o : options) {
        QRadioButton* button = MakeOption(parent, QString::fromLatin1(o.name), QString::fromLatin1(o.caption),
                                          QString::fromLatin1(o.accessible));
        group->addButton(button, o.code);
        if (layout)
            layout->addWidget(button);
    }
    return group;
}

// Checks the button with this code. A code with no button, such as 0 or 5 for a three-option
// table, finds nothing and leaves the group's current choice as it is.
void select(QButtonGroup* group, int code)
{
    if (QAbstractButton* b = group->button(code))
        b->setChecked(true);
}

}  // namespace

IOdialog::IOdialog(Configurator& configurator, MainWindowServices& main)
    : SettingsDialog(configurator, main, QStringLiteral("IOdialog"), QStringLiteral("I/O Configuration"),
                     HelpPage(HelpOpener::IOdialogHelp), SummaryBlocks::IOBlock)
{
    QGroupBox* enable = MakeFrame(this, QStringLiteral("FrameEnableServo"), QStringLiteral("Enable motor"));
    // The Enable frame holds nothing but its options, so its layout is created inside the call.
    m_enable = optionGroup(EnableOptions, enable, new QVBoxLayout(enable));

    QGroupBox* alarm = MakeFrame(this, QStringLiteral("FrameAlarm"), QStringLiteral("If a fault occurs"));
    auto* alarmLayout = new QVBoxLayout(alarm);
    m_alarmOutput = optionGroup(AlarmOptions, alarm, alarmLayout);
    m_alarmInput = MakeCheck(alarm, QStringLiteral("chkAlarmInput"),
                             QStringLiteral("Allow AlarmReset input (X4) to clear it (by closing)"));
    alarmLayout->addWidget(m_alarmInput);
    QPushButton* history = MakeButton(alarm, QStringLiteral("ShowHistory"), QStringLiteral("Show history..."));
    alarmLayout->addWidget(history, 0, Qt::AlignLeft);
    connect(history, &QPushButton::clicked, this, &IOdialog::ShowHistory_Click);

    QGroupBox* limits = MakeFrame(this, QStringLiteral("FrameLimits"), QStringLiteral("Limit sensors"));
    auto* limitsLayout = new QVBoxLayout(limits);
    limitsLayout->addWidget(new QLabel(QStringLiteral("At end of travel, limit inputs will be"), limits));
    // The list stays empty until LoadLimitList fills it.
    m_limits = MakeList(limits, QStringLiteral("ListLimits"), QStringLiteral("At end of travel, limit inputs will be"));
    limitsLayout->addWidget(m_limits, 0, Qt::AlignLeft);

    QGroupBox* brake = MakeFrame(this, QStringLiteral("frameBrake"), QStringLiteral("Brake (Y1)"));
    auto* brakeLayout = new QGridLayout(brake);
    m_brake = MakeCheck(brake, QStringLiteral("chkBrake"), QStringLiteral("Release brake when motor enabled by"));
    brakeLayout->addWidget(m_brake, 0, 0, 1, 4);
    auto* brakeOptions = new QVBoxLayout;
    // The 20-pixel left margin sets the two brake options under the brake check box they belong
    // to.
    brakeOptions->setContentsMargins(20, 0, 0, 0);
    m_brakeHow = optionGroup(BrakeOptions, brake, brakeOptions);
    brakeLayout->addLayout(brakeOptions, 1, 0, 1, 4);
    m_brakeRelease = numberBox(QStringLiteral("txtBrakeDelay"), QStringLiteral("Wait msec before moving for brake to release"),
                               IOForm::BrakeDelayRule());
    m_brakeEngage = numberBox(QStringLiteral("txtBrakeEngage"),
                              QStringLiteral("Wait msec for brake to engage before disabling servo"), IOForm::BrakeDelayRule());
    int row = 2;
    // Both delay rows have the same shape: "Wait", then the box, then its unit text. Rows start at
    // 2, below the check box in row 0 and the options in row 1.
    for (auto [box, after] : {std::pair{m_brakeRelease, "msec before moving for brake to release"},
                              std::pair{m_brakeEngage, "msec for brake to engage before disabling servo"}}) {
        box->setParent(brake);
        box->setMaximumWidth(60);
        brakeLayout->addWidget(new QLabel(QStringLiteral("Wait"), brake), row, 0);
        brakeLayout->addWidget(box, row, 1);
        brakeLayout->addWidget(new QLabel(QString::fromLatin1(after), brake), row, 2);
        ++row;
    }
    brakeLayout->setColumnStretch(3, 1);

    QGroupBox* motion = MakeFrame(this, QStringLiteral("FrameInPosition"), QStringLiteral("Motion Output (Y2)"));
    auto* motionLayout = new QVBoxLayout(motion);
    m_motion = optionGroup(MotionOptions, motion, nullptr);
    // Every option except tach goes into the column; tach is placed below with the pulses-per-rev
    // list beside it.
    for (QAbstractButton* b : m_motion->buttons()) {
        if (m_motion->id(b) != IOForm::MotionTach)
            motionLayout->addWidget(b);
    }
    auto* tachRow = new QHBoxLayout;
    tachRow->addWidget(m_motion->button(IOForm::MotionTach));
    m_tach = MakeList(motion, QStringLiteral("TachPPR"), QStringLiteral("Tach pulses per rev"));
    tachRow->addWidget(m_tach);
    tachRow->addStretch(1);
    motionLayout->addLayout(tachRow);

    QGroupBox* decel = MakeFrame(this, QStringLiteral("frameMaxAccel"), QStringLiteral("Maximum Deceleration"));
    auto* decelLayout = new QGridLayout(decel);
    m_maxDecel = numberBox(QStringLiteral("txtMaxAccel"), QStringLiteral("Maximum deceleration rev/s/s"),
                           IOForm::MaxDecelRule());
    m_maxDecel->setParent(decel);
    m_maxDecel->setMaximumWidth(60);
    decelLayout->addWidget(m_maxDecel, 0, 0);
    decelLayout->addWidget(new QLabel(QStringLiteral("rev/s/s"), decel), 0, 1);
    decelLayout->addWidget(new QLabel(QStringLiteral("Used at limits and faults"), decel), 1, 0, 1, 3);
    decelLayout->setColumnStretch(2, 1);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(enable);
    left->addWidget(alarm);
    left->addWidget(limits);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(brake);
    right->addWidget(motion);
    right->addWidget(decel);
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right);

    QWidget* buttons = standardButtons();
    // None of its buttons is the keyboard's: Escape keeps what was typed.
    setEscapeCancels(false);
    // The Wiring button is added to the end of the standard button row.
    QPushButton* wiring = MakeButton(buttons, QStringLiteral("Wiring"), QStringLiteral("Wiring..."));
    buttons->layout()->addWidget(wiring);
    connect(wiring, &QPushButton::clicked, this, &IOdialog::Wiring_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // The layout's own selections, before any opening.
    select(m_enable, 1);
    select(m_alarmOutput, 1);
    select(m_brakeHow, 1);
    // Delays of 200 ms each and a deceleration of 5000 rev/s/s, which hold until fill replaces
    // them.
    m_brakeRelease->setValue(200);
    m_brakeEngage->setValue(200);
    m_maxDecel->setValue(5000);
}

// Replaces the tach rows with IOForm's and selects the first; any earlier selection is lost, so
// fill must run afterwards to restore the stored row.
void IOdialog::load()
{
    m_tach->clear();
    m_tach->addItems(IOForm::TachRows());
    m_tach->setCurrentIndex(0);
}

// Replaces the limit rows with IOForm's and selects the first, so any earlier selection is lost in
// the same way.
void IOdialog::LoadLimitList()
{
    m_limits->clear();
    m_limits->addItems(IOForm::LimitRows());
    m_limits->setCurrentIndex(0);
}

IOForm IOdialog::form() const
{
    IOForm f;
    // checkedId is -1 with no option checked; the > 0 test turns that into 3, so enableOption is
    // either a table code or 3.
    f.enableOption = m_enable->checkedId() > 0 ? m_enable->checkedId() : 3;
    f.alarmInput = m_alarmInput->isChecked();
    f.alarmOutput = m_alarmOutput->checkedId() > 0 ? m_alarmOutput->checkedId() : 3;
    f.brake = m_brake->isChecked();
    // Any state other than code 2, including no choice, gives false, which means release by
    // closing.
    f.brakeOpen = m_brakeHow->checkedId() == 2;
    f.brakeReleaseMs = m_brakeRelease->value();
    f.brakeEngageMs = m_brakeEngage->value();
    // With no motion option checked, the form reports the output as not used.
    f.motion = m_motion->checkedId() > 0 ? m_motion->checkedId() : IOForm::MotionOff;
    // currentIndex is -1 on an empty list; std::max turns that into row 0.
    f.tachRow = std::max(m_tach->currentIndex(), 0);
    f.limitRow = std::max(m_limits->currentIndex(), 0);
    f.maxDecel = m_maxDecel->value();
    return f;
}

void IOdialog::fill()
{
    // The form starts from the controls as they stand. f.fill then applies the settings to it
    // before the result goes back into the controls.
    IOForm f = form();
    f.fill(cfg().settings());
    select(m_enable, f.enableOption);
    m_alarmInput->setChecked(f.alarmInput);
    select(m_alarmOutput, f.alarmOutput);
    m_brake->setChecked(f.brake);
    // brakeOpen false selects code 1, closing the Brake output.
    select(m_brakeHow, f.brakeOpen ? 2 : 1);
    m_brakeRelease->setValue(f.brakeReleaseMs);
    m_brakeEngage->setValue(f.brakeEngageMs);
    select(m_motion, f.motion);
    m_tach->setCurrentIndex(f.tachRow);
    m_limits->setCurrentIndex(f.limitRow);
    m_maxDecel->setValue(f.maxDecel);
}

void IOdialog::writeSettings()
{
    form().writeTo(cfg().settings());
}

void IOdialog::Wiring_Click()
{
    // Opens the wiring help page through the main window instead of showing the dialog's own help.
    mainForm().OpenHelpPage(HelpPage(HelpOpener::IOdialogWiring));
}

void IOdialog::ShowHistory_Click()
{
    // The alarm history as the Drive menu opens it (nothing without a port).
    RunHook(mainForm().hooks().showAlarmHistory);
}
