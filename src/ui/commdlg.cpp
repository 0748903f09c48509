/*
 * Shows Qt's file, colour and font dialogs modally, or asks a script in their place, and keeps the
 * choice in the dialog object. The three DoModal methods follow one path: give up when windows are
 * refused, get an optional answer from the script or from Qt, and store it only if there is one,
 * so Cancel leaves the earlier choice in place. Each kind of dialog has one script slot, shared by
 * all its dialogs until the script is replaced.
 */
#include "ui/commdlg.h"
#include "ui/winapp.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>

#include "ui/qt/gdiqt.h"
#include "ui/qt/modalloop.h"

namespace {

// The swap leaves the old script in the parameter, which is returned, so a caller can put it back
// later.
template <typename Script> Script Exchange(Script& slot, Script script)
{
    std::swap(slot, script);
    return script;
}

// Built on first use, so a script can be set even while other statics are still being initialised.
// An empty function tests false, and DoModal then shows the Qt dialog.
TFileDialogScript& FileScript()
{
    static TFileDialogScript script;
    return script;
}

TColorDialogScript& ColorScript()
{
    static TColorDialogScript script;
    return script;
}

TFontDialogScript& FontScript()
{
    static TFontDialogScript script;
    return script;
}

// "Description|*.a;*.b|...||" as Qt's filters: "Description (*.a *.b)".
QStringList QtFilters(const std::string& filter)
{
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // "C/C++ source|*.cpp;*.c|All files|*.*||" splits into two pairs and two empty parts; the loop
    // takes the pairs at 0 and 2 and stops at the empty description at 4. A last part without a
    // partner is left out, and an empty filter gives no pairs.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        // Both places are filled in one call, so a "%2" inside a description is not taken for the
        // second one.
        filters << QString("%1 (%2)").arg(parts[i], patterns.replace(';', ' '));
    }
    return filters;
}

// The position of the extension's dot in the last part of `path`, or npos.
std::size_t ExtensionDot(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension. In
    // "a.tar.gz" the dot at 5 counts, not the one at 1, and a leading dot counts too, so
    // ".profile" gives 0.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string::npos;
    return dot;
}

}  // namespace

TFileDialogScript AfxSetFileDialogScript(TFileDialogScript script)
{
    return Exchange(FileScript(), std::move(script));
}

TColorDialogScript AfxSetColorDialogScript(TColorDialogScript script)
{
    return Exchange(ColorScript(), std::move(script));
}

TFontDialogScript AfxSetFontDialogScript(TFontDialogScript script)
{
    return Exchange(FontScript(), std::move(script));
}

// --- files -------------------------------------------------------------------

CFileDialog::CFileDialog(
    BOOL open, const char* ext, const char* fileName, std::uint32_t flags, const char* filterText, CWnd* parent)
    : defaultExt(ext ? ext : ""), pathName(fileName ? fileName : ""), filter(filterText ? filterText : ""),
      openDialog(open)
{
    // The initialisers above turn null texts into empty ones, since a std::string cannot be built
    // from null. Empty then means "not given" in RunQtDialog and DoModal.
    m_pParentWnd = parent;
    m_ofn.Flags = flags;
}

std::optional<std::vector<std::string>> CFileDialog::RunQtDialog()
{
    TQtModal run(new QFileDialog(AfxOwnerWidget(m_pParentWnd)));
    QFileDialog& dialog = *static_cast<QFileDialog*>(run.Get());
    bool multiple = openDialog && (m_ofn.Flags & OFN_ALLOWMULTISELECT);
    dialog.setAcceptMode(openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Multiple selection is tested first, so it wins over OFN_FILEMUSTEXIST. Saving accepts a new
    // name whatever the flags say.
    dialog.setFileMode(multiple                                          ? QFileDialog::ExistingFiles
                       : openDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                         : QFileDialog::AnyFile);
    // Qt's option is the reverse of the flag: it asks before overwriting unless told not to.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
    dialog.setWindowTitle(
        QString::fromStdString(!m_ofn.lpstrTitle.empty() ? m_ofn.lpstrTitle : (openDialog ? "Open" : "Save As")));
    if (!m_ofn.lpstrInitialDir.empty())
        dialog.setDirectory(QString::fromStdString(m_ofn.lpstrInitialDir));
    // After setDirectory, because a full path here also moves the dialog to its own folder, which
    // then wins over lpstrInitialDir.
    if (!pathName.empty())
        dialog.selectFile(QString::fromStdString(pathName));
    QStringList filters = QtFilters(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!okText.empty())
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(okText));
    if (run.Exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<std::string> chosen;
    for (const QString& file : dialog.selectedFiles())
        chosen.push_back(file.toStdString());
    return chosen;
}

int CFileDialog::DoModal()
{
    if (AfxWindowsRefused())
        return IDCANCEL;
    std::optional<std::vector<std::string>> chosen;
    // Must come before the answer is fetched: what an override sets here, such as a label through
    // SetControlText, is read by RunQtDialog and visible to the script.
    OnInitDone();
    if (FileScript()) {
        if (std::optional<TFileChoice> answer = FileScript()(*this))
            chosen = std::move(answer->paths);
    } else {
        chosen = RunQtDialog();
    }
    // A script may answer several paths even for a single selection; only the first is kept then.
    if (chosen && !(openDialog && (m_ofn.Flags & OFN_ALLOWMULTISELECT)) && chosen->size() > 1)
        chosen->resize(1);
    // An empty list or an empty first path counts as Cancel; the call to front() further down
    // relies on this.
    if (!chosen || chosen->empty() || chosen->front().empty())
        return IDCANCEL;
    // Cleared only now, so a cancelled run keeps the names from the run before.
    pathNames.clear();
    for (std::string& path : *chosen) {
        // With "txt" as the default, "report" becomes "report.txt" while "report.c" stays as it
        // is. This applies to opening as well as saving.
        if (!defaultExt.empty() && ExtensionDot(path) == std::string::npos)
            path += "." + defaultExt;
        pathNames.push_back(path);
    }
    // This is also the initial file name if the same dialog runs again.
    pathName = pathNames.front();
    return IDOK;
}

// Controls other than IDOK are ignored. The label is read when RunQtDialog builds the dialog, so
// OnInitDone is the last point at which setting it has an effect on that run.
void CFileDialog::SetControlText(int id, const char* text)
{
    if (id == IDOK)
        okText = text ? text : "";
}

std::string CFileDialog::GetFileName() const
{
    std::size_t slash = pathName.find_last_of('/');
    return slash == std::string::npos ? pathName : pathName.substr(slash + 1);
}

std::string CFileDialog::GetFileExt() const
{
    std::size_t dot = ExtensionDot(pathName);
    return dot == std::string::npos ? std::string() : pathName.substr(dot + 1);
}

// For "/tmp/a.tar.gz" the title is "a.tar", the extension "gz", the name "a.tar.gz" and the folder
// "/tmp".
std::string CFileDialog::GetFileTitle() const
{
    std::string name = GetFileName();
    std::size_t dot = ExtensionDot(name);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CFileDialog::GetFolderPath() const
{
    std::size_t slash = pathName.find_last_of('/');
    return slash == std::string::npos ? std::string() : pathName.substr(0, slash);
}

// --- colours -----------------------------------------------------------------

CColorDialog::CColorDialog(COLORREF initial, std::uint32_t, CWnd* parent) : colour(initial)
{
    // The flags parameter has no name and is not used.
    m_pParentWnd = parent;
}

int CColorDialog::DoModal()
{
    if (AfxWindowsRefused())
        return IDCANCEL;
    std::optional<COLORREF> chosen;
    if (ColorScript()) {
        chosen = ColorScript()(colour);
    } else {
        TQtModal run(new QColorDialog(QColorFromRef(colour), AfxOwnerWidget(m_pParentWnd)));
        if (run.Exec() == QDialog::Accepted) {
            QColor picked = static_cast<QColorDialog*>(run.Get())->selectedColor();
            // An invalid colour leaves chosen empty and so counts as Cancel.
            if (picked.isValid())
                chosen = RefFromQColor(picked);
        }
    }
    if (!chosen)
        return IDCANCEL;
    // The next run of this dialog starts from this colour.
    colour = *chosen;
    return IDOK;
}

// --- fonts -------------------------------------------------------------------

CFontDialog::CFontDialog(const TFont* initial, std::uint32_t, CWnd* parent)
{
    m_pParentWnd = parent;
    // Without an initial font the dialog starts from TFont's own defaults.
    if (initial != nullptr)
        font = *initial;
}

int CFontDialog::DoModal()
{
    if (AfxWindowsRefused())
        return IDCANCEL;
    std::optional<TFont> chosen;
    if (FontScript()) {
        chosen = FontScript()(font);
    } else {
        TQtModal run(new QFontDialog(FontFromRecord(font), AfxOwnerWidget(m_pParentWnd)));
        if (run.Exec() == QDialog::Accepted) {
            QFont picked = static_cast<QFontDialog*>(run.Get())->selectedFont();
            // A fresh record: fields not set below take TFont's defaults and not the values of the
            // earlier font.
            TFont record;
            record.faceName = picked.family().toStdString();
            // QFont gives a pixel size of -1 when the font was set in points, so QFontInfo
            // supplies the size of the font actually used.
            record.height = QFontInfo(picked).pixelSize();
            record.weight = picked.weight();
            record.italic = picked.italic();
            record.underline = picked.underline();
            chosen = record;
        }
    }
    if (!chosen)
        return IDCANCEL;
    font = *chosen;
    return IDOK;
}
