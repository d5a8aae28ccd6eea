#pragma once
// Carries the lucky wheel's cell list between the wheel's pieces; not persisted.

#include <cstdint>
#include <vector>

class GlobalInfo {
  public:
    // Returns the instance, creating it with an empty list on first use.
    static GlobalInfo* getInstance();
    // Empties the list (tests).
    static void reset();

    // Returns a copy of the list.
    std::vector<int32_t> get_gizilist() const { return gizilist; }
    // Replaces the list with a copy of list.
    void set_gizilist(const std::vector<int32_t>& list) { gizilist = list; }

  private:
    std::vector<int32_t> gizilist;
};
