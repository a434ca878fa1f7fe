#include "platform/FileDialog.h"

#include "Native.h"
#include "WndWidget.h"
#include "platform/App.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

namespace {

std::function<void()> g_whenShown;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QWidget* OwnerWidget(CWnd* owner) {
    HWND hWnd = owner ? owner->GetSafeHwnd() : nullptr;
    return hWnd && hWnd->widget ? hWnd->widget->window() : nullptr;
}

bool Chinese() { return platform::GetUiLanguage() == platform::UiLanguage::Chinese; }

// The toolkit asks its own question about replacing a file; ours goes through the
// layer's message box instead.
bool MayReplace(CWnd* owner, const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    const std::string name = QFileInfo(path).fileName().toStdString();
    const std::string text = Chinese() ? name + " 已存在。\n要替换它吗？" : name + " already exists.\nDo you want to replace it?";
    return platform::ShowMessageBox(owner, text, AfxGetAppName(), MB_YESNO | MB_ICONWARNING) == IDYES;
}

QFileDialog* ShownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

}  // namespace

CFileDialog::CFileDialog(Mode mode, std::string title, std::string folder, std::vector<std::string> filters,
                         CWnd* owner)
    : m_mode(mode),
      m_strTitle(std::move(title)),
      m_strFolder(std::move(folder)),
      m_filters(std::move(filters)),
      m_pOwner(owner) {}

std::optional<std::string> CFileDialog::DoModal() {
    // The toolkit's own words in the dialog (its labels and buttons) in the program's
    // language, for as long as the dialog shows.
    QTranslator words;
    if (Chinese() && words.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&words);
    }
    QFileDialog dialog(OwnerWidget(m_pOwner), Q(m_strTitle), Q(m_strFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool save = m_mode == Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& f : m_filters) filters << Q(f);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!m_strExtension.empty()) dialog.setDefaultSuffix(Q(m_strExtension));
    if (!m_strFileName.empty()) dialog.selectFile(Q(m_strFileName));
    // A "no" to replacing a file goes back to the dialog.
    for (;;) {
        if (g_whenShown) QTimer::singleShot(0, &dialog, [action = std::exchange(g_whenShown, nullptr)] { action(); });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString path = dialog.selectedFiles().front();
        if (!save || MayReplace(m_pOwner, path)) return path.toStdString();
    }
}

namespace platform::file_dialog {

void WhenShown(std::function<void()> action) { g_whenShown = std::move(action); }

std::string ShownTitle() {
    QFileDialog* dialog = ShownDialog();
    return dialog ? dialog->windowTitle().toStdString() : std::string();
}

std::string ShownFolder() {
    QFileDialog* dialog = ShownDialog();
    return dialog ? dialog->directory().absolutePath().toStdString() : std::string();
}

bool Choose(const std::string& name) {
    QFileDialog* dialog = ShownDialog();
    auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (!edit) return false;
    // A path elsewhere: the person goes to its folder first, then names the file.
    const QFileInfo typed(Q(name));
    if (typed.isAbsolute()) dialog->setDirectory(typed.absolutePath());
    edit->setText(typed.isAbsolute() ? typed.fileName() : Q(name));
    static_cast<QDialog*>(dialog)->accept();  // its Open or Save button
    return true;
}

bool Cancel() {
    QFileDialog* dialog = ShownDialog();
    if (dialog) dialog->reject();
    return dialog != nullptr;
}

}  // namespace platform::file_dialog
