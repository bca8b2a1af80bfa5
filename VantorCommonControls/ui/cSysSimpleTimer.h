#pragma once
// A timer that needs no owning window: any object can create one, give it an interval and a
// handler, and switch it on. All timers of the program share one hidden receiver of the
// system's timer events, which lives while at least one timer object exists.
#include <QObject>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace vantor {

class TMySimpleTimer;
using TTimerNotify = std::function<void(TMySimpleTimer* Sender)>;

class TSimpleTimerHandler : public QObject {
  Q_OBJECT
public:
  // The shared handler, or null while no timer object exists.
  static TSimpleTimerHandler* Current();

  uint32_t RefCount = 0;     // timer objects that exist
  uint32_t ActiveCount = 0;  // timers whose system timer runs

private:
  friend class TMySimpleTimer;
  TSimpleTimerHandler();
  ~TSimpleTimerHandler() override;
  static TSimpleTimerHandler* Acquire();
  static void Release();
  int StartSystemTimer(TMySimpleTimer* Timer, uint32_t Interval);
  bool KillSystemTimer(int Id);

  void timerEvent(QTimerEvent* Event) override;

  std::unordered_map<int, TMySimpleTimer*> FTimers;
  int FDispatching = 0;
};

class TMySimpleTimer {
public:
  TMySimpleTimer();                                          // interval 1000, no handler, off
  TMySimpleTimer(uint32_t AInterval, TTimerNotify AOnTimer);  // the same with interval and handler
  ~TMySimpleTimer();
  TMySimpleTimer(const TMySimpleTimer&) = delete;
  TMySimpleTimer& operator=(const TMySimpleTimer&) = delete;

  bool Enabled() const { return FEnabled; }
  // True starts (only with a non-zero interval), False stops.
  void SetEnabled(bool Value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t Value);
  bool AutoDisable() const { return FAutoDisable; }
  void SetAutoDisable(bool Value) { FAutoDisable = Value; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }
  const TTimerNotify& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TTimerNotify Value);
  const TTimerNotify& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TTimerNotify Value) { FOnChanged = std::move(Value); }

  // The next tick comes a full interval from now.
  void ResetTimer();
  // Identifier of the running system timer, 0 when none runs.
  int Id() const { return FId; }

private:
  friend class TSimpleTimerHandler;
  bool Start();
  bool Stop(bool ClearEnabled);
  bool KillSystem();
  bool StartSystem();
  void Changed();
  void Tick();

  int FId = 0;
  bool FEnabled = false;
  uint32_t FInterval = 1000;
  bool FAutoDisable = false;
  int32_t FTag = 0;
  TTimerNotify FOnTimer;
  TTimerNotify FOnChanged;
};

}  // namespace vantor
