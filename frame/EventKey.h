#pragma once
// Application-level event keys (9000-9999). They share the bus with EnumEvent, whose range
// (0-999) does not overlap.

namespace wp {

enum class EventKey : int {
  First = 9000,  // lower bound, never emitted
  PLAYER_LOGIN_START = 9001,
  POPUP_FLOATTXT_SHOW = 9100,  // [0] string: notice text
  POPUP_COMMON_SHOW = 9101,
  POPUP_COMMON_HIDE = 9102,
  POPUP_LOADING_SHOW = 9103,
  POPUP_LOADING_HIDE = 9104,
  ON_APP_PAUSE = 9200,
  ON_APP_FOCUS = 9201,  // [0] bool: the application has focus
  ADS_REWARDED_LOADED = 9800,
  ADS_REWARDED_DISPLAYED = 9801,
  ADS_REWARDED_HIDDEN = 9802,
  ADS_REWARDED_CLICKED = 9803,
  ADS_REWARDED_DISPLAY_FAILED = 9804,
  ADS_INTER_LOADED = 9810,
  ADS_INTER_DISPLAYED = 9811,
  ADS_INTER_HIDDEN = 9812,
  ADS_INTER_CLICKED = 9813,
  ADS_BANNER_CLICKED = 9823,
  ADS_SHOW = 9840,
  ADS_HIDE = 9841,
  ASSETS_LOAD_START = 9900,
  ASSETS_LOAD_PROGRESS = 9901,
  ASSETS_LOAD_SUCCESS = 9902,
  ASSETS_LOAD_FAILED = 9903,
  Last = 9999,  // upper bound, never emitted
};

}  // namespace wp
