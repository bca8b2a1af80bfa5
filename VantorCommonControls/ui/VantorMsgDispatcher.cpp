/*
 * Runs a queue of text messages shown one at a time in a label over a gradient, with an animation
 * beside it and close and mute buttons on the right. The head of the queue is the message on
 * screen. AddMessage appends, and when the clock is idle ShowFirst displays the head while
 * SetTimerNextRow arms the clock for a time MsgDisplayTime computes from that message and
 * dTimePerWord. Each clock tick, or a left click on the text, calls Advance, which drops the head
 * and shows the next or stops the clock once the queue is empty.
 */
#include "VantorMsgDispatcher.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "AniImg.h"
#include "VantorTPUQt.h"
#include "MsgTiming.h"
#include "cSysSimpleTimer.h"
#include "uGradient.h"

namespace vantor {

namespace {
// An 18 by 18 button at x = 2 and the given Top inside the 22-pixel right column; the mute button
// sits at 23, 3 pixels below the close button.
QToolButton* SmallButton(QWidget* Parent, const QString& Caption, const QString& Hint, int Top) {
  auto* b = new QToolButton(Parent);
  b->setText(Caption);
  b->setToolTip(Hint);
  b->setGeometry(2, Top, 18, 18);
  b->setFont(QFont(b->font()));
  return b;
}
}  // namespace

TMsgDispatcher::TMsgDispatcher(QWidget* Parent) : TVantorPanel(Parent) {
  resize(544, 46);
  SetBevelInner(bvLowered);

  FAnimate = new TAnimateImage(this);
  FAnimate->setFixedWidth(40);
  FAnimate->SetAutoSize(false);
  FAnimate->SetCenter(true);
  FAnimate->SetActive(false);
  FAnimate->SetTransparent(true);
  FAnimate->SetNumLoops(1);
  FAnimate->SetInterval(50);

  FGradient = new TGradient(this);
  FGradient->BeginUpdate();
  FGradient->SetColorBegin(0xFFC4C8);
  FGradient->SetColorEnd(0xEEE8C8);
  FGradient->SetStyle(gsDiagonalRF);
  FGradient->EndUpdate();

  FMainText = new QLabel(QStringLiteral("Welcome"), FGradient);
  QFont f = FMainText->font();
  f.setBold(true);
  f.setPointSize(11);
  FMainText->setFont(f);
  QPalette pal = FMainText->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  FMainText->setPalette(pal);
  FMainText->setAutoFillBackground(false);
  FMainText->setWordWrap(true);
  FMainText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The filter turns clicks on the text into Advance calls; see eventFilter.
  FMainText->installEventFilter(this);
  auto* textLayout = new QHBoxLayout(FGradient);
  textLayout->setContentsMargins(0, 0, 0, 0);
  textLayout->addWidget(FMainText);

  FRightPanel = new QWidget(this);
  FRightPanel->setFixedWidth(22);
  FCloseBtn = SmallButton(FRightPanel, QStringLiteral("X"), QStringLiteral("Close"), 2);
  FMuteBtn = SmallButton(FRightPanel, QStringLiteral("M"), QStringLiteral("Mute\r\nToggle sound on/off"), 2 + 18 + 3);
  connect(FCloseBtn, &QToolButton::clicked, this, [this] {
    hide();
    if (OnClose) OnClose(this);
  });
  connect(FMuteBtn, &QToolButton::clicked, this, [this] { FMute = !FMute; });

  auto* layout = new QHBoxLayout(this);
  const QRect inner = InnerRect();
  // The outer layout keeps its children inside InnerRect; QRect's right and bottom edges are
  // inclusive, hence the - 1.
  layout->setContentsMargins(inner.left(), inner.top(), width() - inner.right() - 1, height() - inner.bottom() - 1);
  layout->setSpacing(0);
  layout->addWidget(FAnimate);
  layout->addWidget(FGradient, 1);
  layout->addWidget(FRightPanel);

  PlaySound = [](const QString& FileName) { PlayWav(FileName.toStdString()); };
  // The clock must exist before the AddMessage below, which queries it and arms it for the welcome
  // message.
  FTimer = std::make_unique<TMySimpleTimer>();
  FTimer->SetOnTimer([this](TMySimpleTimer*) { Advance(); });

  // The panel is not yet visible, so this message gets no animation or sound, but its display time
  // starts.
  AddMessage(QStringLiteral("TUTORIAL PANEL - Hints and tutorial messages will be displayed here."));
}

TMsgDispatcher::~TMsgDispatcher() {
  // The clock is stopped before the members a tick would touch are destroyed.
  FTimer->SetEnabled(false);
}

QString TMsgDispatcher::ShownText() const { return FMainText->text(); }

void TMsgDispatcher::SetdTimePerWord(int Value) {
  if (Value < 5) ShowWarning("Interval is too small.");
  FTime = Value;
}

void TMsgDispatcher::AddMessage(const QString& sMsg) {
  FMessages.append(sMsg);
  if (!FTimer->Enabled()) ShowFirst();
}

void TMsgDispatcher::AddBlank() {
  if (isVisible()) AddMessage(QStringLiteral(" "));
}

void TMsgDispatcher::ClearMessages() {
  FMessages.clear();
  FTimer->SetEnabled(false);
}

void TMsgDispatcher::SetTimerNextRow() {
  if (FMessages.isEmpty()) {
    FTimer->SetEnabled(false);
    return;
  }
  // The message at the head is the one on screen, so its text sets how long it stays.
  FTimer->SetInterval(MsgDisplayTime(FMessages.first().toStdString(), FTime));
  FTimer->SetEnabled(true);
}

void TMsgDispatcher::ShowFirst() {
  if (FMessages.isEmpty()) return;
  const QString& msg = FMessages.first();
  FMainText->setText(msg);
  // A message of a single blank is a pause: it is shown without switching the animation or playing
  // a sound.
  if (isVisible() && msg != QStringLiteral(" ")) {
    if (FAnimate->Images()) {
      FAnimate->SetActive(false);
      FAnimate->SetActive(true);
    }
    // A sound needs the panel unmuted, a non-empty file name that names an existing file, and a
    // PlaySound handler.
    if (!FMute && !FSound.isEmpty() && QFileInfo(FSound).isFile() && PlaySound) PlaySound(FSound);
  }
  SetTimerNextRow();
}

void TMsgDispatcher::Advance() {
  // Nothing is queued: the last text stays and there is nothing to move on to.
  if (FMessages.isEmpty()) return;
  // When the last message is removed its text stays on screen and the clock stops, so a later
  // AddMessage shows at once.
  FMessages.removeFirst();
  if (FMessages.isEmpty()) FTimer->SetEnabled(false);
  else ShowFirst();
  // After any advance the text is drawn at 8 points, down from the 11 set in the constructor.
  QFont f = FMainText->font();
  f.setPointSize(8);
  FMainText->setFont(f);
}

void TMsgDispatcher::SetImageList(TImageList* Value) {
  FAnimate->SetActive(false);
  FAnimate->SetImages(Value);
  if (Value) {
    // The animation column takes the images' width; a null list leaves the width as it was.
    FAnimate->setFixedWidth(Value->Width());
    if (auto* l = qobject_cast<QHBoxLayout*>(FGradient->layout())) l->setContentsMargins(1, 0, 0, 0);
  }
}

bool TMsgDispatcher::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FMainText) {
    // Presses on the text are swallowed. A left release still inside the label counts as a click,
    // so releasing elsewhere cancels it. The clock is stopped before Advance, which arms it again
    // through ShowFirst when another message follows.
    if (Event->type() == QEvent::MouseButtonPress) return true;
    if (Event->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(Event);
      if (me->button() == Qt::LeftButton && FMainText->rect().contains(me->position().toPoint())) {
        FTimer->SetEnabled(false);
        Advance();
      }
      return true;
    }
  }
  return TVantorPanel::eventFilter(Watched, Event);
}

}  // namespace vantor
