/*
 * Carries out the Open, Save and Save As menu commands for the configuration file. Files are
 * picked in one kept open dialog and one kept save dialog, both opened in the current file's
 * folder, or in the program's folder while there is no current file; choose() reaches them through
 * the m_chooser function. A save serialises the captured configuration and clears SettingsChanged
 * only after the bytes are written. An open asks first when there are unsaved changes, reads the
 * file into a separate configuration, and applies it only when the whole read succeeds, then
 * records the path and emits captionFileChanged.
 */
#include "FileCommands.h"

#include "ConfigurationFile.h"
#include "Configurator.h"
#include "Prompt.h"
#include "Version.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const char* const FileFilter = "Configurator Files (*.cnf)";

QFileDialog* MakeFileDialog(QWidget* window, FileCommands::Dialog dialog)
{
    auto* d = new QFileDialog(window, QString(), QString(), QString::fromLatin1(FileFilter));
    // A name typed without an extension gets one, so "motor" is saved as "motor.cnf".
    d->setDefaultSuffix(QStringLiteral("cnf"));
    if (dialog == FileCommands::Dialog::Save) {
        // The dialog asks before it overwrites an existing file.
        d->setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile lets the user type a new name that does not exist yet.
        d->setFileMode(QFileDialog::AnyFile);
    } else {
        d->setAcceptMode(QFileDialog::AcceptOpen);
        d->setFileMode(QFileDialog::ExistingFile);
    }
    return d;
}

}  // namespace

FileCommands::FileCommands(QWidget* window, Configurator& configurator, Prompt& prompt, QObject* parent)
    : QObject(parent),
      m_window(window),
      m_configurator(configurator),
      m_prompt(prompt),
      m_startFolder(QCoreApplication::applicationDirPath())
{
    // choose() always goes through m_chooser, which by default shows the kept dialog of the kind
    // asked for.
    m_chooser = [this](Dialog dialog, const QString& folder) { return showFileDialog(dialog, folder); };
}

FileCommands::~FileCommands()
{
    // A QPointer reads null when its dialog has already been destroyed, and deleting null does
    // nothing.
    delete m_openDialog;
    delete m_saveDialog;
}

QString FileCommands::showFileDialog(Dialog dialog, const QString& folder)
{
    // A reference, so a dialog made here is stored and used again on the next call of the same
    // kind.
    QPointer<QFileDialog>& kept = dialog == Dialog::Save ? m_saveDialog : m_openDialog;
    if (!kept)
        kept = MakeFileDialog(m_window, dialog);
    QFileDialog& d = *kept;
    // Each opening starts in the folder given, with no file name.
    d.setDirectory(folder);
    d.selectFile(QString());
    // Cancel, or accepting with no file, gives an empty string, which every caller treats as
    // nothing chosen.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

QString FileCommands::CurrentFile() const
{
    return m_configurator.state().CurrentFile;
}

QString FileCommands::programVersion() const
{
    // The start-up sets the state's version; a file must never get an empty
    // first line, which no reader could take.
    const QString v = m_configurator.state().ProgramVersion;
    return v.isEmpty() ? ProgramVersion() : v;
}

QString FileCommands::choose(Dialog dialog) const
{
    // The dialogs open where the last file was, else in the start folder.
    const QString current = CurrentFile();
    // For a current file "/data/a.cnf" the dialog opens in "/data".
    const QString folder = current.isEmpty() ? m_startFolder : QFileInfo(current).absolutePath();
    return m_chooser(dialog, folder);
}

bool FileCommands::writeTo(const QString& path)
{
    const QByteArray bytes = WriteConfigFile(CaptureConfiguration(m_configurator, programVersion()));
    QString error;
    if (!SaveFileBytes(path, bytes, &error)) {
        // On failure SettingsChanged keeps its value, so the unsaved changes still count as
        // unsaved.
        m_prompt.tell(QString(), QStringLiteral("Error saving file: ") + error);
        return false;
    }
    m_configurator.state().SettingsChanged = false;
    return true;
}

bool FileCommands::DoSave()
{
    const QString path = CurrentFile();
    // An empty result means no file yet; MenuSave_Click sends that case to Save As instead.
    if (path.isEmpty())
        return false;
    return writeTo(path);
}

bool FileCommands::DoSaveAs()
{
    const QString chosen = choose(Dialog::Save);
    if (chosen.isEmpty())
        return false;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // The caption and the current file follow the new name only once the
    // file is really there.
    if (!writeTo(path))
        return false;
    m_configurator.state().CurrentFile = path;
    emit captionFileChanged(path);
    return true;
}

void FileCommands::MenuSave_Click()
{
    if (CurrentFile().isEmpty())
        DoSaveAs();
    else
        DoSave();
}

void FileCommands::MenuSaveAs_Click()
{
    DoSaveAs();
}

void FileCommands::MenuOpen_Click()
{
    ProgramState& state = m_configurator.state();
    // The question comes up only when there are unsaved changes; any answer other than OK leaves
    // everything as it was.
    if (state.SettingsChanged) {
        const Prompt::Answer a = m_prompt.ask(
            QStringLiteral("Open"),
            QStringLiteral("You have made changes without Saving or Downloading.  Do you really want to open a file "
                           "and replace your program?"),
            Prompt::Icon::Question, Prompt::Buttons::OkCancel);
        if (a != Prompt::Answer::Ok)
            return;
    }
    const QString chosen = choose(Dialog::Open);
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();

    QByteArray bytes;
    QString error;
    if (!LoadFileBytes(path, &bytes, &error)) {
        m_prompt.tell(Configurator::ProgramTitle(), QStringLiteral("Error: could not open file."));
        return;
    }
    // Read into a fresh configuration first: a file that cannot be read
    // completely changes nothing at all.
    const ConfigFileReadResult read = ReadConfigFile(bytes, m_configurator.settings());
    if (!read.ok) {
        m_prompt.tell(Configurator::ProgramTitle(),
                      QStringLiteral("Error: couldn't read file.  ") + read.error + QLatin1Char('.'));
        return;
    }
    // Reached only after a complete read, so a bad file never changes the configuration in use.
    ApplyConfiguration(m_configurator, read.content);
    // The configuration now matches the file that was just opened, so nothing is unsaved.
    state.SettingsChanged = false;
    state.InertiaSet = true;
    state.CurrentFile = path;
    emit captionFileChanged(path);
}
