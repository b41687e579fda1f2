#include "app/windows/ReportPlaceDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>

namespace tessivane::windows {
namespace {

const QString SuggestedName = QStringLiteral("erasure-report.json");

// The toolkit's file dialog writes the folders it visited to the user's
// settings when it closes, whatever its options. The program keeps no
// settings of the toolkit's (only its own first-use record, in a file of its
// own), so the toolkit's user settings are pointed where nothing can be
// written or read.
void keepNoToolkitSettings()
{
    static const QString Nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Nowhere);
}

} // namespace

QString reportStartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && documents != QDir::homePath() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

QString askReportPlace(QWidget* parent)
{
    keepNoToolkitSettings();
    QFileDialog dialog(parent, QCoreApplication::translate("ReportPlaceDialog", "Save Report"), reportStartFolder(),
                       QCoreApplication::translate("ReportPlaceDialog", "JSON documents (*.json)"));
    dialog.setObjectName(QStringLiteral("reportPlace"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.setHistory({});
    dialog.selectFile(SuggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

} // namespace tessivane::windows
