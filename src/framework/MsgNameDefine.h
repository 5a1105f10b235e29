/*
 * Gives senders and receivers one shared spelling for each bus message. MsgDispatcher uses the
 * text as the key of its handler map, so a message arrives only where both sides use exactly the
 * same characters. A misspelt constant fails to compile, while a misspelt literal merely finds no
 * handlers. Texts must stay distinct, or two messages would share one handler list.
 */
#pragma once
// Names of the bus messages. Each constant's text is its own name, except REFRESH_REWARD
// ("REFRESH_REWAED") and EVENT_LOGIN ("event_login"): the texts are what travels on the bus.

struct MsgNameDefine {
  static constexpr const char* MSG_REFRESH_HOME_MONEY = "MSG_REFRESH_HOME_MONEY";
  // Keys are compared whole, never by prefix: a handler for DAY_CLEAR_0 does not receive
  // DAY_CLEAR_21.
  static constexpr const char* DAY_CLEAR_0 = "DAY_CLEAR_0";
  static constexpr const char* DAY_CLEAR_21 = "DAY_CLEAR_21";
  static constexpr const char* GOTOTIME0 = "GOTOTIME0";
  static constexpr const char* INIT_DAILY_QUEST = "INIT_DAILY_QUEST";
  static constexpr const char* MSG_REFRESH_DISHES = "MSG_REFRESH_DISHES";
  static constexpr const char* MSG_REFRESH_STREET = "MSG_REFRESH_STREET";
  static constexpr const char* MSG_WITHDRAW_GO = "MSG_WITHDRAW_GO";
  static constexpr const char* MSG_CHECKSTREET_STATE = "MSG_CHECKSTREET_STATE";
  static constexpr const char* MSG_COUNIUESTREETUP_TIME = "MSG_COUNIUESTREETUP_TIME";
  static constexpr const char* MSG_STREETUP_FLYTIP = "MSG_STREETUP_FLYTIP";
  static constexpr const char* MSG_REFRESH_SHOP = "MSG_REFRESH_SHOP";
  static constexpr const char* MSG_REFRESH_STAFF = "MSG_REFRESH_STAFF";
  static constexpr const char* MSG_REFRESH_ADORNMENT = "MSG_REFRESH_ADORNMENT";
  static constexpr const char* MSG_REFRESH_RECEPTION = "MSG_REFRESH_RECEPTION";
  static constexpr const char* MSG_UPDATE_SHOPSTAFF = "MSG_UPDATE_SHOPSTAFF";
  // The spelling SERIVCE is part of the key here and in the next constant, so any literal use has
  // to match it letter for letter.
  static constexpr const char* MSG_START_AUTO_SERIVCE = "MSG_START_AUTO_SERIVCE";
  static constexpr const char* MSG_STOP_PRO_SERIVCE = "MSG_STOP_PRO_SERIVCE";
  static constexpr const char* MSG_START_RD = "MSG_START_RD";
  static constexpr const char* REFRESH_SOLICIT_CUSTOMER = "REFRESH_SOLICIT_CUSTOMER";
  static constexpr const char* REFRESH_EVERYDAY_TASK = "REFRESH_EVERYDAY_TASK";
  static constexpr const char* HIDE_EVERYDAY_TASKDOT = "HIDE_EVERYDAY_TASKDOT";
  static constexpr const char* REFRESH_ACHIEVEMENT_TASK = "REFRESH_ACHIEVEMENT_TASK";
  static constexpr const char* HIDE_ACHIEVEMENT_TASKDOT = "HIDE_ACHIEVEMENT_TASKDOT";
  static constexpr const char* REFRESH_GUIDE_TASK = "REFRESH_GUIDE_TASK";
  // Use the constant on both sides: a literal "REFRESH_REWARD" is a different key and would not
  // reach handlers registered through it.
  static constexpr const char* REFRESH_REWARD = "REFRESH_REWAED";
  static constexpr const char* REFRESH_SPECIAL = "REFRESH_SPECIAL";
  static constexpr const char* REDHEART = "REDHEART";
  static constexpr const char* REFRESH_REVENUE = "REFRESH_REVENUE";
  static constexpr const char* LESS_REVENUE = "LESS_REVENUE";
  static constexpr const char* MSG_UP_REWARD = "MSG_UP_REWARD";
  static constexpr const char* MSG_CHECKTASK_COMPLETE = "MSG_CHECKTASK_COMPLETE";
  static constexpr const char* MSG_UP_REVENUE = "MSG_UP_REVENUE";
  static constexpr const char* MSG_UPDATE_SHOPDATA = "MSG_UPDATE_SHOPDATA";
  static constexpr const char* MSG_UPDATE_RECEPTIONDATA = "MSG_UPDATE_RECEPTIONDATA";
  static constexpr const char* MSG_UPDATE_SCENEADORNMENTS = "MSG_UPDATE_SCENEADORNMENTS";
  static constexpr const char* MSG_AD = "MSG_AD";
  static constexpr const char* MSG_PROMOTION = "MSG_PROMOTION";
  static constexpr const char* MSG_SPECIAL_CUSTOMER_SHOW = "MSG_SPECIAL_CUSTOMER_SHOW";
  static constexpr const char* W_D_ITEM_CHECK = "W_D_ITEM_CHECK";
  static constexpr const char* UPDATESHOPIMG = "UPDATESHOPIMG";
  // Separate from MSG_REFRESH_HOME_MONEY; a receiver that wants both has to register for each.
  static constexpr const char* REFRESH_MONEY = "REFRESH_MONEY";
  // The lookup is case-sensitive, so the upper-case form would not find these handlers.
  static constexpr const char* EVENT_LOGIN = "event_login";
  static constexpr const char* UPDATECUSTOMER = "UPDATECUSTOMER";
  static constexpr const char* UPDATEMAINSING = "UPDATEMAINSING";
};
