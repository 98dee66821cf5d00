/*
 * Builds the motor settings dialog: a choice between a standard motor from the database list and
 * the custom motor, the specs of each, the running current, idle current and idle delay, the load
 * inertia, and two switches. Each number box is paired with a NumberSlider that shares its scale.
 * The running current is held under a maximum that depends on the motor kind. Choosing a list
 * entry seeks the configurator's motor store, shows that motor's specs and moves the running
 * current to its rated current; cancelled puts back the motor that was in force when fill ran.
 * writeSettings gathers the controls' texts into MotorDialogEntries for WriteMotorSettings.
 */
#include "MotorDialog.h"

#include "AccessibleState.h"
#include "Configurator.h"
#include "DialogControls.h"
#include "HelpPages.h"
#include "MainWindowServices.h"
#include "WindowHooks.h"
#include "NumberBox.h"
#include "NumberSlider.h"
#include "Units.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What the More/Less button says besides its caption: whether the lead
// angle rows of the motor specs are open.
QString MoreSpecsState(bool open)
{
    return open ? QStringLiteral("Max lead angle and speed shown") : QStringLiteral("Max lead angle and speed hidden");
}

// A spec value label, at least 60 pixels wide and selectable by mouse so that a value can be
// copied.
QLabel* valueLabel(const QString& name, QWidget* parent)
{
    QLabel* label = MakeLabel(parent, name, QString());
    label->setMinimumWidth(60);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// The motor list drops down as a list below the box, not as a menu over
// it: the menu form widens itself to its longest entry by measuring every
// one of them each time it opens, which thousands of motors make slow.
class DropDownListStyle : public QProxyStyle {
public:
    // Answering 0 to SH_ComboBox_Popup makes the combo box open a plain list popup instead of the
    // menu-style one; every other hint goes to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

MotorDialog::MotorDialog(Configurator& configurator, MainWindowServices& main)
    : SettingsDialog(configurator, main, QStringLiteral("MotorDialog"), QStringLiteral("Motor"),
                     HelpPage(HelpOpener::MotorDialogHelp), SummaryBlocks::MotorBlock)
{
    // Motor: a standard motor from the list or the custom motor. The frame
    // is what a screen reader says for the list (it takes the list's
    // current entry for its name).
    QGroupBox* motorChoice = MakeFrame(this, QStringLiteral("FrameMotor"), QStringLiteral("Motor"));
    auto* choiceGrid = new QGridLayout(motorChoice);
    optStandard = MakeOption(motorChoice, QStringLiteral("optStandard"), QStringLiteral("Standard motor"));
    optCustom = MakeOption(motorChoice, QStringLiteral("optCustom"), QStringLiteral("Custom motor"));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(optStandard);
    kinds->addButton(optCustom);
    // Standard motor is the starting choice until fill sets the kind from the settings.
    optStandard->setChecked(true);
    MotorList = MakeList(motorChoice, QStringLiteral("MotorList"), QStringLiteral("Standard motor part number"));
    // A database holds thousands of motors: the list box and its drop-down
    // are sized for a part number of 13 characters (what the drive holds)
    // rather than by measuring every entry.
    MotorList->setMinimumContentsLength(13);
    MotorList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The style is parented to the list so that it is deleted with it; QWidget::setStyle does not
    // take ownership of the style.
    auto* listStyle = new DropDownListStyle;
    listStyle->setParent(MotorList);
    MotorList->setStyle(listStyle);
    // Uniform item sizes let the list view size every row from a single row instead of measuring
    // thousands. The names are there for screen readers.
    if (auto* entries = qobject_cast<QListView*>(MotorList->view())) {
        entries->setUniformItemSizes(true);
        entries->setAccessibleName(QStringLiteral("Standard motor part numbers"));
        entries->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the part numbers"));
        entries->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the part numbers sideways"));
    }
    DefineNewMotor =
        MakeButton(motorChoice, QStringLiteral("DefineNewMotor"), QStringLiteral("Define Custom Motor..."));
    choiceGrid->addWidget(optStandard, 0, 0);
    choiceGrid->addWidget(MotorList, 0, 1);
    choiceGrid->addWidget(optCustom, 1, 0);
    choiceGrid->addWidget(DefineNewMotor, 1, 1);

    // Object names in the order specFrame reads them: 0 to 6 are the always-visible labels, 7 and
    // 8 are the lead angle and speed values, and 9 names the panel that holds them.
    const QStringList dbNames{"lblRatedCurrent", "lblRatedTorque", "TorqueUnit", "lblRotorInertia",
                              "RotorInertiaUnit", "lblSmoothingGain", "lblSmoothingPhase", "lblDeg",
                              "lblrps", "MotorMore"};
    const QStringList otherNames{"OtherCurrent", "OtherTorque", "OtherTorqueUnit", "OtherInertia",
                                 "OtherInertiaUnit", "OtherHarmonicGain", "OtherHarmonicPhase", "OtherDeg",
                                 "OtherRPS", "OtherMore"};
    // Both frames share one layout, and motorKindChosen shows only one of them at a time.
    FrameMotorSpecs = specFrame(QStringLiteral("FrameMotorSpecs"), dbNames, m_specs);
    FrameOtherMotor = specFrame(QStringLiteral("FrameOtherMotor"), otherNames, m_other);
    MoreOrLess = MakeButton(this, QStringLiteral("MoreOrLess"), QStringLiteral("More"));
    SetShownValue(*MoreOrLess, MoreSpecsState(false));

    // Running current, amps; the slider in hundredths.
    auto* runFrame = new QGroupBox(QStringLiteral("Running Current"), this);
    txtDriveCurrent = numberBox(QStringLiteral("txtDriveCurrent"), QStringLiteral("Running current"),
                                DriveCurrentRule([this] { return maxRunCurrent(); }));
    SliderMaxCurrent = new NumberSlider(QStringLiteral("SliderMaxCurrent"), QStringLiteral("Running current slider"),
                                        MotorBoxScale(MotorBox::DriveCurrent), *txtDriveCurrent, runFrame);
    // Positions set by the user are held under the present maximum run current.
    SliderMaxCurrent->userClamp = [this](int p) { return DriveCurrentPosition(p, maxRunCurrent()); };
    // Other changes are clamped the same way, except while UpdatingControls is set, when a
    // position passes unchanged so that a value from the settings is not cut.
    SliderMaxCurrent->changeClamp = [this](int p) {
        return cfg().state().UpdatingControls ? p : DriveCurrentPosition(p, maxRunCurrent());
    };

    // Idle current, percent of the running current.
    auto* idleFrame = new QGroupBox(QStringLiteral("Idle Current"), this);
    txtIdlePercent = numberBox(QStringLiteral("txtIdlePercent"), QStringLiteral("Idle current percent"),
                               ScaleRule(MotorBoxScale(MotorBox::IdlePercent)));
    SliderIdleCurrent = new NumberSlider(QStringLiteral("SliderIdleCurrent"), QStringLiteral("Idle current slider"),
                                         MotorBoxScale(MotorBox::IdlePercent), *txtIdlePercent, idleFrame);
    IdleLabel = MakeLabel(idleFrame, QStringLiteral("IdleLabel"), QString());

    // Idle current delay, seconds; the slider in hundredths.
    auto* delayFrame = new QGroupBox(QStringLiteral("Idle Current Delay"), this);
    IdleDelayTime = numberBox(QStringLiteral("IdleDelayTime"), QStringLiteral("Idle current delay"),
                              ScaleRule(MotorBoxScale(MotorBox::IdleDelay)));
    SliderIdleDelay = new NumberSlider(QStringLiteral("SliderIdleDelay"), QStringLiteral("Idle current delay slider"),
                                       MotorBoxScale(MotorBox::IdleDelay), *IdleDelayTime, delayFrame);

    // Load inertia: a value in a unit, or a multiple of the rotor inertia.
    auto* inertiaFrame = new QGroupBox(QStringLiteral("Load Inertia"), this);
    optValue = MakeOption(inertiaFrame, QStringLiteral("optValue"), QString(),
                          QStringLiteral("Load inertia as a value"));
    optRatio = MakeOption(inertiaFrame, QStringLiteral("optRatio"), QString(),
                          QStringLiteral("Load inertia as a multiple of the rotor inertia"));
    auto* inertiaKinds = new QButtonGroup(this);
    inertiaKinds->addButton(optValue);
    inertiaKinds->addButton(optRatio);
    // The ratio form is the starting choice, so the value box and its unit list start disabled.
    optRatio->setChecked(true);
    txtLoadInertia = numberBox(QStringLiteral("txtLoadInertia"), QStringLiteral("Load inertia"),
                               ScaleRule(MotorBoxScale(MotorBox::LoadInertia)));
    // Four unit entries, codes 0 to 3 as in InertiaUnitName; fill clamps the stored unit into that
    // range.
    JUnits = MakeUnitList(inertiaFrame, QStringLiteral("JUnits"), QStringLiteral("Load inertia unit"), InertiaUnitName, 4);
    txtInertiaRatio = numberBox(QStringLiteral("txtInertiaRatio"), QStringLiteral("Inertia ratio"),
                                ScaleRule(MotorBoxScale(MotorBox::InertiaRatio)));
    SliderInertiaRatio = new NumberSlider(QStringLiteral("SliderInertiaRatio"), QStringLiteral("Inertia ratio slider"),
                                          MotorBoxScale(MotorBox::InertiaRatio), *txtInertiaRatio, inertiaFrame);

    chkSmoothingOff = MakeCheck(this, QStringLiteral("chkSmoothingOff"), QStringLiteral("Waveform Smoothing Off"));
    chkDampingOff = MakeCheck(this, QStringLiteral("chkDampingOff"),
                              QStringLiteral("Electronic Damping/Anti-resonance Off"));

    // Layout: the motor on the left, currents and inertia on the right.
    auto boxRow = [](QGroupBox* frame, QWidget* box, QWidget* unit, NumberSlider* slider) {
        // Puts the box and its unit caption on the top row, with the slider across both columns
        // underneath. The box is reparented into the frame.
        auto* grid = new QGridLayout(frame);
        box->setParent(frame);
        box->setMaximumWidth(70);
        grid->addWidget(box, 0, 0);
        grid->addWidget(unit, 0, 1);
        grid->setColumnStretch(1, 1);
        grid->addWidget(slider, 1, 0, 1, 2);
    };
    boxRow(runFrame, txtDriveCurrent, caption(QStringLiteral("amps"), runFrame), SliderMaxCurrent);
    // The idle row's unit is IdleLabel, which ShowIdleAmps fills with the idle current in amps.
    boxRow(idleFrame, txtIdlePercent, IdleLabel, SliderIdleCurrent);
    boxRow(delayFrame, IdleDelayTime, caption(QStringLiteral("secs"), delayFrame), SliderIdleDelay);
    {
        auto* grid = new QGridLayout(inertiaFrame);
        txtLoadInertia->setParent(inertiaFrame);
        txtInertiaRatio->setParent(inertiaFrame);
        txtLoadInertia->setMaximumWidth(70);
        txtInertiaRatio->setMaximumWidth(70);
        grid->addWidget(optValue, 0, 0);
        grid->addWidget(txtLoadInertia, 0, 1);
        grid->addWidget(JUnits, 0, 2);
        grid->addWidget(optRatio, 1, 0);
        grid->addWidget(txtInertiaRatio, 1, 1);
        grid->addWidget(caption(QStringLiteral("X rotor inertia"), inertiaFrame), 1, 2);
        grid->addWidget(SliderInertiaRatio, 2, 1, 1, 2);
        grid->setColumnStretch(2, 1);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(motorChoice);
    left->addWidget(FrameMotorSpecs);
    left->addWidget(FrameOtherMotor);
    auto* moreRow = new QHBoxLayout;
    moreRow->addStretch(1);
    moreRow->addWidget(MoreOrLess);
    left->addLayout(moreRow);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(runFrame);
    right->addWidget(idleFrame);
    right->addWidget(delayFrame);
    right->addWidget(inertiaFrame);
    right->addWidget(chkSmoothingOff);
    right->addWidget(chkDampingOff);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    QWidget* buttons = standardButtons();
    QPushButton* wiring = MakeButton(buttons, QStringLiteral("Wiring"), QStringLiteral("Wiring"));
    buttons->layout()->addWidget(wiring);
    whole->addWidget(buttons);

    // Behaviour.
    connect(MotorList, &QComboBox::currentIndexChanged, this, &MotorDialog::MotorList_Click);
    // Only optCustom is connected: in a two-button exclusive group, its toggled signal fires both
    // when custom is chosen and when standard is chosen back.
    connect(optCustom, &QRadioButton::toggled, this, [this] { motorKindChosen(true); });
    connect(optRatio, &QRadioButton::toggled, this, &MotorDialog::inertiaKindChosen);
    connect(DefineNewMotor, &QPushButton::clicked, this, [this] { RunHook(defineCustomMotor); });
    connect(MoreOrLess, &QPushButton::clicked, this, &MotorDialog::MoreOrLess_Click);
    connect(wiring, &QPushButton::clicked, this,
            [this] { mainForm().OpenHelpPage(HelpPage(HelpOpener::MotorDialogWiring)); });
    // The idle amps depend on both the running current and the idle percent, so each box's changes
    // refresh the idle label.
    connect(txtDriveCurrent, &QLineEdit::textChanged, this, &MotorDialog::ShowIdleAmps);
    connect(txtIdlePercent, &QLineEdit::textChanged, this, &MotorDialog::ShowIdleAmps);
    // Only the user's edits count as giving the inertia: the box's own
    // rewriting of a filled value does not.
    connect(txtLoadInertia, &QLineEdit::textEdited, this, [this] { InertiaChanged = true; });
    connect(txtInertiaRatio, &QLineEdit::textEdited, this, [this] { InertiaChanged = true; });
    // actionTriggered comes from the user's mouse or key moves, not from setting the slider in
    // code, so filling does not mark the inertia as given.
    connect(SliderInertiaRatio, &QAbstractSlider::actionTriggered, this, [this] { InertiaChanged = true; });
    // A file or an upload brought a motor: the list shows and selects it.
    connect(&cfg(), &Configurator::databaseMotorAdded, this, [this](const QString& partNumber, bool rowAdded) {
        // The dialog is loaded first, and the list is reloaded only when the motor store gained a
        // row. In both cases the part number is then selected, which runs MotorList_Click.
        ensureLoaded();
        if (rowAdded)
            LoadMotorList();
        SetMotorList(partNumber);
    });

    // Sets the initial enabling without the user's rated-current step, and hides the lead angle
    // rows to match the button's "More" caption.
    motorKindChosen(false);
    inertiaKindChosen();
    m_specs.more->hide();
    m_other.more->hide();
}

// n needs at least ten names, in the order of dbNames in the constructor; labels receives the
// created value and unit labels for showSpecs to fill.
QGroupBox* MotorDialog::specFrame(const QString& name, const QStringList& n, SpecLabels& labels)
{
    QGroupBox* frame = MakeFrame(this, name, QStringLiteral("Motor Specs"));
    auto* grid = new QGridLayout(frame);
    labels.current = valueLabel(n.at(0), frame);
    labels.torque = valueLabel(n.at(1), frame);
    labels.torqueUnit = MakeLabel(frame, n.at(2), QString());
    labels.inertia = valueLabel(n.at(3), frame);
    labels.inertiaUnit = MakeLabel(frame, n.at(4), QString());
    labels.gain = valueLabel(n.at(5), frame);
    labels.phase = valueLabel(n.at(6), frame);
    // The lead angle and speed rows sit in a widget of their own so that MoreOrLess_Click can show
    // or hide both with one call.
    labels.more = new QWidget(frame);
    labels.more->setObjectName(n.at(9));
    labels.deg = valueLabel(n.at(7), labels.more);
    labels.rps = valueLabel(n.at(8), labels.more);

    int row = 0;
    auto add = [&](const QString& text, QLabel* value, QWidget* unit) {
        grid->addWidget(caption(text, frame), row, 0);
        grid->addWidget(value, row, 1);
        if (unit)
            grid->addWidget(unit, row, 2);
        ++row;
    };
    add(QStringLiteral("Rated Current"), labels.current, caption(QStringLiteral("A"), frame));
    add(QStringLiteral("Holding Torque"), labels.torque, labels.torqueUnit);
    add(QStringLiteral("Rotor Inertia"), labels.inertia, labels.inertiaUnit);
    add(QStringLiteral("Smoothing Gain"), labels.gain, nullptr);
    add(QStringLiteral("Phase"), labels.phase, nullptr);
    auto* moreGrid = new QGridLayout(labels.more);
    moreGrid->setContentsMargins(0, 0, 0, 0);
    moreGrid->addWidget(caption(QStringLiteral("Max Lead Angle"), labels.more), 0, 0);
    moreGrid->addWidget(labels.deg, 0, 1);
    moreGrid->addWidget(caption(QStringLiteral("deg"), labels.more), 0, 2);
    moreGrid->addWidget(caption(QStringLiteral("Speed"), labels.more), 1, 0);
    moreGrid->addWidget(labels.rps, 1, 1);
    moreGrid->addWidget(caption(QStringLiteral("rev/sec"), labels.more), 1, 2);
    grid->addWidget(labels.more, row, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    moreGrid->setColumnStretch(2, 1);
    // The More rows have a grid of their own (they hide together): both
    // grids get the same caption and value widths so the columns line up.
    const QFontMetrics metrics(frame->font());
    int captionWidth = 0;
    for (const char* text : {"Rated Current", "Holding Torque", "Rotor Inertia", "Smoothing Gain", "Max Lead Angle"})
        captionWidth = qMax(captionWidth, metrics.horizontalAdvance(QLatin1String(text)));
    // The value column is made wide enough for eight digits and a point, so it does not change
    // width as values change.
    const int valueWidth = metrics.horizontalAdvance(QStringLiteral("00000.00"));
    for (QGridLayout* g : {grid, moreGrid}) {
        g->setColumnMinimumWidth(0, captionWidth);
        g->setColumnMinimumWidth(1, valueWidth);
    }
    return frame;
}

// Copies each text into its label, including the hidden lead angle rows, so they are current
// whenever they are shown.
void MotorDialog::showSpecs(SpecLabels& l, const MotorSpecTexts& t)
{
    l.current->setText(t.current);
    l.torque->setText(t.torque);
    l.torqueUnit->setText(t.torqueUnit);
    l.inertia->setText(t.inertia);
    l.inertiaUnit->setText(t.inertiaUnit);
    l.gain->setText(t.gain);
    l.phase->setText(t.phase);
    l.deg->setText(t.deg);
    l.rps->setText(t.rps);
}

void MotorDialog::load()
{
    LoadMotorList();
    // The list's first entry is now the database motor. One rated under
    // 0.94 A (a small motor an earlier upload added) does not allow the
    // default 1.4 A: the running current comes down to it, as a model
    // change brings it down, so a download straight after start-up cannot
    // drive the motor beyond 1.5 x rated.
    cfg().lowerRunCurrentToMotor();
}

void MotorDialog::LoadMotorList()
{
    {
        // The blocker keeps clear, addItems and setCurrentIndex from firing currentIndexChanged,
        // which would run MotorList_Click on passing selections; the one call below runs it once
        // for the final selection.
        const QSignalBlocker quiet(MotorList);
        MotorList->clear();
        MotorList->addItems(cfg().motors().partNumbers());
        MotorList->setCurrentIndex(MotorList->count() > 0 ? 0 : -1);
    }
    // Entry 0 selected runs the list's selection action.
    if (MotorList->count() > 0)
        MotorList_Click();
}

void MotorDialog::SetMotorList(const QString& partNumber)
{
    // A part number not in the list falls back to row 0. With an empty list, row 0 is out of
    // range, so nothing changes.
    int row = MotorList->findText(partNumber, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0)
        row = 0;
    if (row >= MotorList->count())
        return;
    if (MotorList->currentIndex() == row)
        MotorList_Click();  // already selected: the action runs all the same
    else
        MotorList->setCurrentIndex(row);
}

void MotorDialog::MotorList_Click()
{
    MotorStore& motors = cfg().motors();
    // Nothing happens with no selection or when the store cannot find the entry. Otherwise the
    // store is left positioned on this motor, and its record supplies both the specs and the
    // running current slider position.
    if (MotorList->currentIndex() < 0 || !motors.seek(MotorList->currentText()))
        return;
    const MotorRecord motor = motors.currentRecord();
    showSpecs(m_specs, DatabaseMotorSpecs(motor));
    // The rated current is turned into a slider position against the drive's maximum current, so
    // choosing a motor moves the running current to its rated value.
    SliderMaxCurrent->setPosition(RatedCurrentPosition(motor.current, cfg().DriveMaxCurrent()));
}

void MotorDialog::ShowCustomSpecs()
{
    // The custom motor's specs come from the settings, not from the database.
    showSpecs(m_other, CustomMotorSpecs(cfg().settings()));
}

// Shows specs the caller has already formatted in the custom frame, leaving the settings
// untouched.
void MotorDialog::setCustomSpecs(const MotorSpecTexts& texts)
{
    showSpecs(m_other, texts);
}

void MotorDialog::ShowIdleAmps()
{
    // Both texts go in exactly as typed, so the idle amps follow either box while it is being
    // edited.
    IdleLabel->setText(IdleAmpsText(txtIdlePercent->text(), txtDriveCurrent->text()));
}

QString MotorDialog::runCurrentText() const
{
    return txtDriveCurrent->text();
}

bool MotorDialog::customChosen() const
{
    return optCustom->isChecked();
}

// The limit depends on the motor kind currently checked, not on the kind stored in the settings.
float MotorDialog::maxRunCurrent()
{
    return cfg().MaxRunCurrentFor(customChosen());
}

void MotorDialog::motorKindChosen(bool byUser)
{
    // The chosen kind is recorded in the configurator state, then only the matching control is
    // enabled and only the matching spec frame is shown.
    const bool custom = optCustom->isChecked();
    cfg().state().MotorDialogCustomChosen = custom;
    MotorList->setEnabled(!custom);
    DefineNewMotor->setEnabled(custom);
    FrameOtherMotor->setVisible(custom);
    FrameMotorSpecs->setVisible(!custom);
    if (custom)
        ShowCustomSpecs();
    // The user's choice puts the chosen motor's rated current on the
    // running current; filling shows the running current the settings hold.
    if (!byUser || m_filling)
        return;
    // Choosing custom puts CustomMotorCurrent on the slider; choosing standard puts the rated
    // current of the current database motor.
    const double rated = custom ? cfg().settings().CustomMotorCurrent : cfg().databaseMotor().current;
    SliderMaxCurrent->setPosition(RatedCurrentPosition(rated, cfg().DriveMaxCurrent()));
}

void MotorDialog::inertiaKindChosen()
{
    // Only the chosen form of the inertia can be edited; the other stays disabled but keeps its
    // value.
    const bool ratio = optRatio->isChecked();
    txtLoadInertia->setEnabled(!ratio);
    JUnits->setEnabled(!ratio);
    txtInertiaRatio->setEnabled(ratio);
    SliderInertiaRatio->setEnabled(ratio);
}

void MotorDialog::MoreOrLess_Click()
{
    // The caption tells the state: "More" means the rows are hidden now, so this click shows them
    // and changes the caption to "Less".
    const bool more = MoreOrLess->text() == QStringLiteral("More");
    m_specs.more->setVisible(more);
    m_other.more->setVisible(more);
    const QString caption = more ? QStringLiteral("Less") : QStringLiteral("More");
    MoreOrLess->setText(caption);
    MoreOrLess->setAccessibleName(caption);
    SetShownValue(*MoreOrLess, MoreSpecsState(more));
    // The dialog is resized to fit, so it grows when the rows appear and shrinks when they go.
    adjustSize();
}

void MotorDialog::fill()
{
    const Settings& s = cfg().settings();
    m_filling = true;
    // The motor in force is remembered so that cancelled can restore it.
    m_motorInForce = cfg().databaseMotor().partNumber;
    // Selecting the motor runs MotorList_Click, which moves the running current to the motor's
    // rated current; the settings' value replaces it at the end.
    SetMotorList(m_motorInForce);
    SliderIdleDelay->setNumber(s.IdleDelay);
    // From here, running current positions pass changeClamp unclamped.
    cfg().state().UpdatingControls = true;
    SliderIdleCurrent->setNumber(s.IdleCurrentPct);
    // A stored unit outside 0 to 3 shows as the nearest end; for example, 7 shows as 3.
    JUnits->setCurrentIndex(std::clamp<int>(s.LoadInertiaUnit, 0, 3));
    txtLoadInertia->setText(LoadInertiaText(s));
    SliderInertiaRatio->setNumber(s.InertiaRatio);
    (s.InertiaAsRatio ? optRatio : optValue)->setChecked(true);
    (s.UseCustomMotor ? optCustom : optStandard)->setChecked(true);
    // Called directly because setChecked signals only when the kind actually changes; with byUser
    // false, the rated-current step is skipped.
    motorKindChosen(false);
    inertiaKindChosen();
    chkDampingOff->setChecked(!s.DampingOn);
    chkSmoothingOff->setChecked(!s.SmoothingOn);
    // Last, so that nothing above (the list's selection, the motor kind)
    // replaces the running current the settings hold.
    SliderMaxCurrent->setNumber(s.RunCurrent);
    // The custom specs are refreshed even while a standard motor shows, so the hidden custom frame
    // is current if the user switches.
    ShowCustomSpecs();
    ShowIdleAmps();
    m_filling = false;
    // Cleared last, so that nothing done while filling counts as the user giving the inertia.
    InertiaChanged = false;
}

void MotorDialog::writeSettings()
{
    // top is the slider position for the present maximum run current. A higher position can come
    // from fill, which sets the stored value without clamping; it is lowered before the box's text
    // is read.
    const int top = DriveCurrentPosition(SliderMaxCurrent->maximum(), maxRunCurrent());
    if (SliderMaxCurrent->value() > top)
        SliderMaxCurrent->setPosition(top);
    MotorDialogEntries e;
    e.runCurrent = txtDriveCurrent->text();
    e.idlePercent = txtIdlePercent->text();
    e.idleDelay = IdleDelayTime->text();
    e.loadInertia = txtLoadInertia->text();
    e.loadInertiaUnit = JUnits->currentIndex();
    e.inertiaRatio = txtInertiaRatio->text();
    e.ratioChosen = optRatio->isChecked();
    e.customChosen = optCustom->isChecked();
    e.dampingOff = chkDampingOff->isChecked();
    e.smoothingOff = chkSmoothingOff->isChecked();
    WriteMotorSettings(e, cfg().settings());
    // Only set here, never cleared, so an inertia edit in any session leaves InertiaSet true.
    if (InertiaChanged)
        cfg().state().InertiaSet = true;
}

void MotorDialog::cancelled()
{
    // Choosing in the list makes the database motor at once (the limits and
    // the image follow it); Cancel puts back the one in force at the filling.
    if (!m_motorInForce.isEmpty() && cfg().databaseMotor().partNumber != m_motorInForce)
        SetMotorList(m_motorInForce);
}

void MotorDialog::changeEvent(QEvent* event)
{
    SettingsDialog::changeEvent(event);
    // While this is the active window its motor choice is the motor in use.
    if (event->type() == QEvent::ActivationChange)
        cfg().state().MotorDialogActive = isActiveWindow();
}

void MotorDialog::hideEvent(QHideEvent* event)
{
    SettingsDialog::hideEvent(event);
    // Hiding clears the flag as well, because a hidden dialog may not receive a final activation
    // change.
    cfg().state().MotorDialogActive = false;
}
