/*
 * Lets several controls take files dropped from outside through one object. Register marks a
 * control as accepting drops and filters its surface's events here. eventFilter maps the watched
 * surface back to its control through ControlOf, and LocalFiles picks the local paths out of the
 * drag. A drag carrying at least one local path is accepted and, on drop, handed to OnDrop; any
 * other drag is left to the control.
 */
#include "DropFileTarget.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

TDropFileTarget::TDropFileTarget(QObject* Parent) : QObject(Parent) {}

namespace {
// A scroll area receives drag events on its viewport, not on the widget itself, so the filter must
// sit there.
QWidget* DropSurface(QWidget* Control) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(Control)) return area->viewport();
  return Control;
}
}  // namespace

void TDropFileTarget::Register(QWidget* Control) {
  // Null and already registered controls are ignored, so one surface never gets the filter twice.
  if (!Control || IsRegistered(Control)) return;
  FControls.append(Control);
  Control->setAcceptDrops(true);
  QWidget* surface = DropSurface(Control);
  surface->setAcceptDrops(true);
  surface->installEventFilter(this);
}

void TDropFileTarget::UnregisterAll() {
  // Controls destroyed since they were registered are null here and are skipped.
  for (const QPointer<QWidget>& c : FControls) {
    if (!c) continue;
    QWidget* surface = DropSurface(c);
    surface->removeEventFilter(this);
    surface->setAcceptDrops(false);
    c->setAcceptDrops(false);
  }
  FControls.clear();
}

bool TDropFileTarget::IsRegistered(const QWidget* Control) const {
  for (const QPointer<QWidget>& c : FControls)
    if (c == Control) return true;
  return false;
}

QStringList TDropFileTarget::LocalFiles(const QMimeData* Data) {
  QStringList files;
  if (!Data || !Data->hasUrls()) return files;
  for (const QUrl& u : Data->urls())
    if (u.isLocalFile() && !u.toLocalFile().isEmpty()) files.append(u.toLocalFile());
  return files;
}

QWidget* TDropFileTarget::ControlOf(QObject* Watched) const {
  for (const QPointer<QWidget>& c : FControls)
    if (c && DropSurface(c) == Watched) return c;
  return nullptr;
}

bool TDropFileTarget::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type t = Event->type();
  if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::DragLeave && t != QEvent::Drop)
    return QObject::eventFilter(Watched, Event);
  QWidget* control = ControlOf(Watched);
  if (!control) return QObject::eventFilter(Watched, Event);

  // Leave is passed on unconsumed: there is nothing to decide for it.
  if (t == QEvent::DragLeave) return false;
  auto* e = static_cast<QDropEvent*>(Event);
  const QStringList files = LocalFiles(e->mimeData());
  if (files.isEmpty()) return false;  // not ours: text drops and the like keep their own handling
  // Copy is preferred when the source allows it; otherwise the source's proposal stands.
  if (e->possibleActions() & Qt::CopyAction) e->setDropAction(Qt::CopyAction);
  else e->setDropAction(e->proposedAction());
  e->accept();
  if (t == QEvent::Drop) {
    // Nothing for the source to delete, whatever it proposed.
    if (e->dropAction() == Qt::MoveAction) e->setDropAction(Qt::IgnoreAction);
    if (OnDrop) OnDrop(control, files);
  }
  return true;
}
