#include "net/clock/CountdownTimer.h"

#include <cstdlib>
#include <string>

#include "base/TimeSpan.h"

namespace {
// Two digits at least, with the sign in front of negative parts.
std::string D2(int value) {
  const std::string digits = std::to_string(std::abs(value));
  return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}
}  // namespace

void CountdownTimer::Awake() {
  // A template puts the timer on its label's node.
  if (!m_CountdownText && node()) m_CountdownText = node()->GetComponent<engine::Text>();
}

void CountdownTimer::Bind(int64_t seconds) {
  const auto span = base::TimeSpan::FromTicks(static_cast<int64_t>(static_cast<int32_t>(seconds)) *
                                              base::TimeSpan::TicksPerSecond);
  if (m_CountdownText)
    m_CountdownText->SetText(D2(span.Hours()) + ":" + D2(span.Minutes()) + ":" + D2(span.Seconds()));
}
