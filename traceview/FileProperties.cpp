/*
 * Shows the properties of a file or folder, first by asking the desktop file manager over the
 * session D-Bus and otherwise with a modeless form dialog of its own. ShowFileProperties checks
 * that the path exists and then calls the replaceable FileManagerProperties hook. The hook's
 * default, AskFileManager, sends ShowItemProperties only after FileManagerOffers finds the service
 * running or activatable. A TFilePropertiesDlg is built only when the hook is empty or returns
 * false. Its constructor fills a form layout through AddRow, and Value reads a row back by its
 * label text.
 */
#include "FileProperties.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QUrl>
#include <QVBoxLayout>

#include "VantorTPU.h"

namespace traceview {

namespace {

// The same string serves as the bus service name, the interface name and the name looked up among
// registered and activatable services.
const char* const kFileManager = "org.freedesktop.FileManager1";

// Returns false at once when the session bus is not connected. Otherwise a running service is
// enough, and only then is the bus asked for its activatable names.
bool FileManagerOffers(QDBusConnection& Bus) {
  if (!Bus.isConnected() || !Bus.interface()) return false;
  if (Bus.interface()->isServiceRegistered(QString::fromLatin1(kFileManager))) return true;
  // A file manager that the bus starts on demand counts too.
  QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
  // Blocks for at most 2000 ms. A timeout or error reply makes the reply invalid, so the result is
  // false.
  QDBusReply<QStringList> names = Bus.call(m, QDBus::Block, 2000);
  return names.isValid() && names.value().contains(QString::fromLatin1(kFileManager));
}

// Any bus failure gives false, which makes ShowFileProperties fall back to its own dialog.
bool AskFileManager(const QString& Path) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!FileManagerOffers(bus)) return false;
  QDBusMessage m = QDBusMessage::createMethodCall(QString::fromLatin1(kFileManager), QStringLiteral("/org/freedesktop/FileManager1"),
                                                  QString::fromLatin1(kFileManager), QStringLiteral("ShowItemProperties"));
  // The call takes a list of file URLs, here holding just this one, followed by an empty string
  // argument.
  m << QStringList{QUrl::fromLocalFile(Path).toString()} << QString();
  const QDBusMessage reply = bus.call(m, QDBus::Block, 5000);
  // Only a method reply counts as accepted. An error message or a timeout after 5 s is a refusal.
  return reply.type() == QDBusMessage::ReplyMessage;
}

// Builds the nine-letter owner, group and other string. For example, owner read and write plus
// group and other read gives "rw-r--r--".
QString Permissions(QFileDevice::Permissions p) {
  QString s;
  const std::pair<QFileDevice::Permission, char> bits[] = {
      {QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
      {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
      {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'}};
  for (const auto& [bit, letter] : bits) s += (p & bit) ? QChar(letter) : QChar('-');
  return s;
}

}  // namespace

std::function<bool(const QString& Path)> FileManagerProperties = AskFileManager;

// Everything is read once here and never refreshed. WA_DeleteOnClose frees the dialog when it
// closes.
TFilePropertiesDlg::TFilePropertiesDlg(const QString& Path, QWidget* Parent) : QDialog(Parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FilePropertiesDlg"));
  const QFileInfo fi(Path);
  // A path such as "/" has an empty file name, so the title shows the whole path without the
  // suffix.
  setWindowTitle(fi.fileName().isEmpty() ? Path : fi.fileName() + QStringLiteral(" - Properties"));
  auto* layout = new QVBoxLayout(this);
  FForm = new QFormLayout;
  layout->addLayout(FForm);
  const QLocale loc;
  AddRow(QStringLiteral("Name:"), fi.fileName().isEmpty() ? fi.absoluteFilePath() : fi.fileName());
  // The link test comes first, so a link to a folder shows as Link.
  AddRow(QStringLiteral("Type:"), fi.isSymLink() ? QStringLiteral("Link") : fi.isDir() ? QStringLiteral("Folder")
                                                                                      : QStringLiteral("File"));
  AddRow(QStringLiteral("Location:"), QDir::toNativeSeparators(fi.absolutePath()));
  if (fi.isDir()) {
    // Hidden and system entries are counted, but "." and ".." are not. A folder that cannot be
    // listed gives an empty list and shows "0 items".
    const int n = static_cast<int>(QDir(Path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size());
    AddRow(QStringLiteral("Contains:"), QString::number(n) + (n == 1 ? QStringLiteral(" item") : QStringLiteral(" items")));
  } else {
    // Shows the formatted size followed by the exact count with locale digit grouping, for example
    // "… (1,234,567 bytes)".
    AddRow(QStringLiteral("Size:"), QString::fromStdString(FormatBytes(1, fi.size())) + QStringLiteral(" (") +
                                        loc.toString(fi.size()) + QStringLiteral(" bytes)"));
  }
  AddRow(QStringLiteral("Modified:"), loc.toString(fi.lastModified(), QLocale::LongFormat));
  AddRow(QStringLiteral("Accessed:"), loc.toString(fi.lastRead(), QLocale::LongFormat));
  AddRow(QStringLiteral("Owner:"), fi.owner() + QStringLiteral(" / ") + fi.group());
  AddRow(QStringLiteral("Permissions:"), Permissions(fi.permissions()));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button emits rejected. close() then triggers the delete-on-close.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  layout->addWidget(buttons);
}

void TFilePropertiesDlg::AddRow(const QString& Row, const QString& Value) {
  // Values are plain text, so names containing markup characters show literally, and the mouse can
  // select them for copying.
  auto* v = new QLabel(Value, this);
  v->setTextInteractionFlags(Qt::TextSelectableByMouse);
  v->setTextFormat(Qt::PlainText);
  FForm->addRow(Row, v);
}

// Matches the exact label text, colon included, such as Value("Size:"). The first matching row
// wins.
QString TFilePropertiesDlg::Value(const QString& Row) const {
  auto widgetAt = [this](int i, QFormLayout::ItemRole role) -> QLabel* {
    QLayoutItem* item = FForm->itemAt(i, role);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
  };
  // Rows whose label or field is not a QLabel are skipped.
  for (int i = 0; i < FForm->rowCount(); ++i) {
    QLabel* label = widgetAt(i, QFormLayout::LabelRole);
    QLabel* value = widgetAt(i, QFormLayout::FieldRole);
    if (label && value && label->text() == Row) return value->text();
  }
  return QString();
}

// Returns nullptr both for an empty or missing path and when the file manager accepted the
// request. The returned dialog is parented to Parent and lives only until it is closed.
TFilePropertiesDlg* ShowFileProperties(const QString& Path, QWidget* Parent) {
  if (Path.isEmpty() || !QFileInfo::exists(Path)) return nullptr;
  if (FileManagerProperties && FileManagerProperties(Path)) return nullptr;
  auto* dlg = new TFilePropertiesDlg(Path, Parent);
  dlg->show();
  return dlg;
}

}  // namespace traceview
