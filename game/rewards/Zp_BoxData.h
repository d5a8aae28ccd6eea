#pragma once
// The data of one wheel cell: its box id (also its node tag), whether the light is on it, and where
// it sits on the wheel's background.

#include "stage/Ref.h"
#include "stage/Types.h"

class Zp_BoxData : public stage::Ref {
  public:
    // Makes the data of a cell; the tag follows the box id.
    static stage::Ptr<Zp_BoxData> create(int boxid, bool xuanzhong, stage::Vec2 point);

    void set_boxid(int boxid) { boxid_ = boxid; }
    int get_boxid() const { return boxid_; }
    void set_xuanzhong(bool xuanzhong) { xuanzhong_ = xuanzhong; }
    bool get_xuanzhong() const { return xuanzhong_; }
    void set_tag(int tag) { tag_ = tag; }
    void set_point(stage::Vec2 point) { point_ = point; }
    stage::Vec2 get_point() const { return point_; }

    Zp_BoxData() = default;

  private:
    int boxid_ = 0;
    bool xuanzhong_ = false;
    int tag_ = 0;
    stage::Vec2 point_;
};
