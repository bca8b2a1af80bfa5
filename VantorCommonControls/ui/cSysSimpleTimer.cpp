#include "cSysSimpleTimer.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <QtDebug>
#include <exception>

namespace vantor {

namespace {
TSimpleTimerHandler* GHandler = nullptr;
}

TSimpleTimerHandler* TSimpleTimerHandler::Current() { return GHandler; }

TSimpleTimerHandler::TSimpleTimerHandler() : QObject(QCoreApplication::instance()) {
  // Owned by the application as well: timers leaked past the end of the program leave no
  // receiver behind once the application is gone.
}

TSimpleTimerHandler::~TSimpleTimerHandler() {
  for (auto& [id, timer] : FTimers) timer->FId = 0;
  if (GHandler == this) GHandler = nullptr;
}

TSimpleTimerHandler* TSimpleTimerHandler::Acquire() {
  if (!GHandler) GHandler = new TSimpleTimerHandler();
  ++GHandler->RefCount;
  return GHandler;
}

void TSimpleTimerHandler::Release() {
  TSimpleTimerHandler* h = GHandler;
  if (!h) return;
  if (h->RefCount > 0) --h->RefCount;
  if (h->RefCount > 0) return;
  GHandler = nullptr;
  // The last timer may go away inside its own tick; the receiver then goes once the tick ends.
  if (h->FDispatching > 0) h->deleteLater();
  else delete h;
}

int TSimpleTimerHandler::StartSystemTimer(TMySimpleTimer* Timer, uint32_t Interval) {
  const int id = startTimer(static_cast<int>(std::min<uint32_t>(Interval, INT32_MAX)));
  if (id == 0) return 0;
  FTimers[id] = Timer;
  ++ActiveCount;
  return id;
}

bool TSimpleTimerHandler::KillSystemTimer(int Id) {
  if (Id == 0 || FTimers.erase(Id) == 0) return false;
  killTimer(Id);
  if (ActiveCount > 0) --ActiveCount;
  return true;
}

void TSimpleTimerHandler::timerEvent(QTimerEvent* Event) {
  auto it = FTimers.find(Event->timerId());
  if (it == FTimers.end()) {
    killTimer(Event->timerId());  // its timer object is gone: no tick reaches it
    return;
  }
  ++FDispatching;
  try {
    it->second->Tick();
  } catch (const std::exception& e) {
    qWarning("Timer handler failed: %s", e.what());
  } catch (...) {
    qWarning("Timer handler failed");
  }
  --FDispatching;
}

TMySimpleTimer::TMySimpleTimer() { TSimpleTimerHandler::Acquire(); }

TMySimpleTimer::TMySimpleTimer(uint32_t AInterval, TTimerNotify AOnTimer)
    : FInterval(AInterval), FOnTimer(std::move(AOnTimer)) {
  TSimpleTimerHandler::Acquire();
}

TMySimpleTimer::~TMySimpleTimer() {
  if (FEnabled) Stop(true);
  KillSystem();
  TSimpleTimerHandler::Release();
}

void TMySimpleTimer::Changed() {
  if (FOnChanged) FOnChanged(this);
}

bool TMySimpleTimer::KillSystem() {
  TSimpleTimerHandler* h = TSimpleTimerHandler::Current();
  const bool killed = h && h->KillSystemTimer(FId);
  FId = 0;
  return killed;
}

bool TMySimpleTimer::StartSystem() {
  TSimpleTimerHandler* h = TSimpleTimerHandler::Current();
  if (!h || FInterval == 0) return false;
  FId = h->StartSystemTimer(this, FInterval);
  return FId != 0;
}

bool TMySimpleTimer::Start() {
  if (FInterval == 0) return false;
  if (FEnabled) Stop(true);
  if (!TSimpleTimerHandler::Current()) return false;
  if (!StartSystem()) return false;
  FEnabled = true;
  Changed();
  return true;
}

bool TMySimpleTimer::Stop(bool ClearEnabled) {
  if (ClearEnabled) FEnabled = false;
  if (!TSimpleTimerHandler::Current()) return false;
  const bool killed = KillSystem();
  Changed();
  return killed;
}

void TMySimpleTimer::SetEnabled(bool Value) {
  if (Value) Start();
  else Stop(true);
}

void TMySimpleTimer::SetInterval(uint32_t Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  Changed();
  if (!FEnabled) return;
  // A zero interval pauses the system timer; Enabled stays so a later interval resumes it.
  KillSystem();
  if (Value != 0) StartSystem();
}

void TMySimpleTimer::SetOnTimer(TTimerNotify Value) {
  FOnTimer = std::move(Value);
  if (!FOnTimer && FEnabled) KillSystem();
}

void TMySimpleTimer::ResetTimer() {
  if (!FEnabled) return;
  KillSystem();
  StartSystem();
}

void TMySimpleTimer::Tick() {
  if (FAutoDisable) Stop(true);
  // A copy, because the handler may destroy this timer.
  TTimerNotify handler = FOnTimer;
  if (handler) handler(this);
}

}  // namespace vantor
