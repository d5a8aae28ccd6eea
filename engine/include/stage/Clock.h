#pragma once
// The calendar the game sees. The director owns one; hosts that need another date (the driver's
// `date` command, tests) install their own.

namespace stage {

struct LocalDate {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    bool operator==(const LocalDate&) const = default;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Returns today's date in local calendar time (the system clock by default).
    virtual LocalDate localDate() const;
};

// A clock that always shows one date until it is set to another.
class FixedClock : public Clock {
  public:
    explicit FixedClock(LocalDate date) : date_(date) {}
    LocalDate localDate() const override { return date_; }
    void setDate(LocalDate date) { date_ = date; }

  private:
    LocalDate date_;
};

}  // namespace stage
