#pragma once
// The main window's file drop target: one object serving several controls. Files dragged from a
// file manager arrive as a text/uri-list; only local paths count. A move drop is reported back
// as "no effect" so that the source never deletes what was dropped.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

class TDropFileTarget : public QObject {
  Q_OBJECT
public:
  explicit TDropFileTarget(QObject* Parent = nullptr);

  // A control that takes drops; for a scroll area (list, memo) its viewport receives them.
  void Register(QWidget* Control);
  void UnregisterAll();
  bool IsRegistered(const QWidget* Control) const;

  // Target is the registered control under the cursor; Files are local paths in drop order.
  std::function<void(QWidget* Target, const QStringList& Files)> OnDrop;

  // The local paths a drag carries (empty when it carries none).
  static QStringList LocalFiles(const class QMimeData* Data);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QWidget* ControlOf(QObject* Watched) const;

  QList<QPointer<QWidget>> FControls;
};
