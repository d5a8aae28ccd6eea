/*
 * Fills a cell's data in one call, using the box id as tag too.
 */
#include "rewards/Zp_BoxData.h"

stage::Ptr<Zp_BoxData> Zp_BoxData::create(int boxid, bool xuanzhong, stage::Vec2 point) {
    auto data = stage::makeRef<Zp_BoxData>();
    data->set_boxid(boxid);
    data->set_tag(boxid);
    data->set_xuanzhong(xuanzhong);
    data->set_point(point);
    return data;
}
