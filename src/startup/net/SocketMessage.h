/*
 * Gives requests and received lines their text ids and sorts request ids by two fixed lists.
 * Nothing here holds changing state: ids and lists are compile-time constants, and the two
 * functions only search the lists. An id is text rather than a number, so "702a" and "702A" are
 * different ids to a search. The lists spell their ids out as literals instead of using the
 * constants, so a changed constant needs its list entry changed too.
 */
#pragma once
// The protocol's request and reply ids, and the two id lists the sender consults.
#include <array>
#include <string>
#include <string_view>

// Used through its static members, so no object is needed. The constants are character pointers:
// == between two of them compares addresses, while a std::string or std::string_view on either
// side compares the text. Being static constexpr, they are implicitly inline and need no
// definition in a .cpp.
class SocketMessage {
public:
    static constexpr const char* Net_login = "7000";
    // The capital A is matched by the same spelling in AutoSendMsgs. Changing the case in just one
    // of the two places would make IsAutoSendMsg return false for this request.
    static constexpr const char* Net_changePlayerHead = "700A";
    static constexpr const char* Net_unlockMap = "7020";
    static constexpr const char* Net_unlockRegion = "7021";
    // In DiamondMsgs, as is 7051, while the activity ids 7062 and 7068 are not, so IsDiamondMsg is
    // false for those two.
    static constexpr const char* Net_upgrade = "7022";
    static constexpr const char* Net_employ = "7023";
    static constexpr const char* Net_fixTimeIncome = "7024";
    static constexpr const char* Net_immediateIncome = "7025";
    // Shares its value with Net_gainChestGold, so the id alone cannot tell the two requests apart,
    // and anything keyed by id treats them as one.
    static constexpr const char* Net_GetMainTask = "7026";
    static constexpr const char* Net_gainChestGold = "7026";
    static constexpr const char* Net_exchangeGold = "7027";
    static constexpr const char* Net_employPay = "7028";
    static constexpr const char* Net_offlineIncome = "7029";
    static constexpr const char* Net_getBuffer = "702a";
    static constexpr const char* Net_sponsorReward = "702b";
    static constexpr const char* Net_taskReward = "702c";
    static constexpr const char* Net_changeMap = "702d";
    static constexpr const char* Net_BuyManager = "702e";
    // Shares its value with Net_rouletteEnterOrLeave. The "7030" entry in AutoSendMsgs therefore
    // covers both requests, and neither can be taken out of that list without the other.
    static constexpr const char* Net_GetEveryDataTask = "7030";
    static constexpr const char* Net_rouletteEnterOrLeave = "7030";
    // Shares its value with Net_rouletteBets. "7031" is in neither list, so both lookups answer
    // false under either name.
    static constexpr const char* Net_GetDailyTaskReward = "7031";
    static constexpr const char* Net_rouletteBets = "7031";
    static constexpr const char* Net_rouletteReBets = "7032";
    static constexpr const char* Net_rouletteGetRankInfo = "7033";
    static constexpr const char* Net_rouletteGetRecord = "7034";
    static constexpr const char* Net_RouletteTutorialDone = "7035";
    static constexpr const char* Net_buyCardBox = "7036";
    static constexpr const char* Net_CardUpgrade = "7037";
    static constexpr const char* Net_CardStage = "7038";
    static constexpr const char* Net_FreeDiamon = "7039";
    // Capital letters in 703A to 703C, but lower case in 703d to 703f and 702a to 702e. Pass the
    // constant rather than retyping the id, since the lookups do not fold case.
    static constexpr const char* Net_RecallDispatch = "703A";
    static constexpr const char* Net_DispatchConfirm = "703B";
    static constexpr const char* Net_ReceiveDispatch = "703C";
    static constexpr const char* Net_AlpsMallInit = "703d";
    static constexpr const char* Net_AlpsMallBuy = "703e";
    static constexpr const char* Net_GameTimeChange = "703f";
    static constexpr const char* Net_Exchange = "7040";
    static constexpr const char* Net_SaleMaterials = "7043";
    static constexpr const char* Net_BuyProductionQueue = "7044";
    static constexpr const char* Net_StartMakingRecipes = "7045";
    static constexpr const char* Net_GetProduction = "7046";
    static constexpr const char* Net_AtOnceFinish = "7047";
    static constexpr const char* Net_GetOrderData = "7048";
    static constexpr const char* Net_DelOneOrderData = "7049";
    static constexpr const char* Net_EndWaitTime = "704a";
    static constexpr const char* Net_OrderTransport = "704b";
    static constexpr const char* Net_StarAward = "7050";
    static constexpr const char* Net_QuickBuild = "7051";
    // In both lists, so both lookups answer true for it. The lists do not exclude each other: a
    // caller must ask each question separately.
    static constexpr const char* Net_RandomEvent = "7052";
    static constexpr const char* Net_SaveToturial = "7053";
    static constexpr const char* Net_AchieveGroupReward = "7054";
    static constexpr const char* Net_SubAchieveReward = "7055";
    static constexpr const char* Net_activityUnlockScene = "7060";
    static constexpr const char* Net_activityUnlockRegion = "7061";
    static constexpr const char* Net_activityUpgradeItem = "7062";
    static constexpr const char* Net_activityEmployee = "7063";
    // 7064, 7065 and 7067 are in AutoSendMsgs alongside 7024, 7025 and 7028; a change to how one
    // group is sent probably concerns the other.
    static constexpr const char* Net_activityFixTimeIncome = "7064";
    static constexpr const char* Net_activityImmediateIncome = "7065";
    static constexpr const char* Net_activityExchangeGold = "7066";
    static constexpr const char* Net_activityPay = "7067";
    static constexpr const char* Net_activityQuickBuild = "7068";
    static constexpr const char* Net_activityAskBuffReward = "7069";
    static constexpr const char* Net_activityAskSponsorReward = "706a";
    static constexpr const char* Net_activityAskTaskReward = "706b";
    static constexpr const char* Net_activityAskOfflineReward = "706c";
    static constexpr const char* Net_activityOpenScene = "706d";
    static constexpr const char* Net_activityGetTaskAward = "706e";
    static constexpr const char* Net_activityReqRankData = "706f";
    static constexpr const char* Net_ReadMail = "7080";
    static constexpr const char* Net_AcceptMail = "7081";
    static constexpr const char* Net_DeleteMail = "7082";
    static constexpr const char* Net_AcceptAllMail = "7083";
    static constexpr const char* Net_DeleteAllMail = "7084";
    // Listed in AutoSendMsgs because the heartbeat goes out on its own, possibly while the answer
    // to another request is still awaited.
    static constexpr const char* Net_heart = "9998";
    // Ids from here on belong to lines that are dispatched rather than sent. Their letters are
    // lower case because SocketManager's reply table goes by field 0 in lower case; an entry with
    // a capital letter would not be found.
    static constexpr const char* Net_tips = "a000";
    // Reply ids cannot be computed from request ids: login is 7000 and its reply a002, the
    // heartbeat 9998 and its reply a003.
    static constexpr const char* Net_loginDone = "a002";
    static constexpr const char* Net_heartDone = "a003";
    static constexpr const char* Net_requestReturnData = "a00a";
    static constexpr const char* Net_updateGameValue = "a010";
    static constexpr const char* Net_updatePlayerData = "a011";
    static constexpr const char* Net_updateGiftData = "a014";
    static constexpr const char* Net_updateDayData = "a019";
    static constexpr const char* Net_updateMapValue = "a020";
    static constexpr const char* Net_updateMap = "a021";
    static constexpr const char* Net_updateRegion = "a022";
    static constexpr const char* Net_updateItem = "a023";
    static constexpr const char* Net_updateEmploy = "a024";
    static constexpr const char* Net_updateIncome = "a025";
    static constexpr const char* Net_updateGoldIncome = "a026";
    static constexpr const char* Net_updateTaskList = "a027";
    static constexpr const char* Net_updateOfflineCash = "a028";
    static constexpr const char* Net_updateBuffData = "a029";
    static constexpr const char* Net_updateServerTime = "a02a";
    static constexpr const char* Net_updateSponsorReward = "a02b";
    static constexpr const char* Net_updateMaterials = "a02e";
    static constexpr const char* Net_rouletteInfo = "a030";
    static constexpr const char* Net_roulettePlayerBets = "a031";
    static constexpr const char* Net_rouletteAllBets = "a032";
    static constexpr const char* Net_rouletteFinish = "a033";
    static constexpr const char* Net_rouletteRankInfo = "a034";
    static constexpr const char* Net_rouletteRecord = "a035";
    static constexpr const char* Net_rouletteLeaveResult = "a036";
    static constexpr const char* Net_updateSingleCardData = "a038";
    static constexpr const char* Net_updateCardTatolData = "a039";
    static constexpr const char* Net_updateOpenData = "a03a";
    static constexpr const char* Net_updateCardData = "a03b";
    static constexpr const char* Net_updateCardValueData = "a03c";
    static constexpr const char* Net_updateStarReward = "a050";
    static constexpr const char* Net_randomEventDone = "a052";
    static constexpr const char* Net_updateAchieveGroups = "a054";
    static constexpr const char* Net_updateAchieves = "a055";
    static constexpr const char* Net_updateAchieveData = "a056";
    static constexpr const char* Net_activitySceneData = "a060";
    static constexpr const char* Net_activityUpdateMapValue = "a061";
    static constexpr const char* Net_activityRegionData = "a062";
    static constexpr const char* Net_activityItemData = "a063";
    static constexpr const char* Net_activityEmployerData = "a064";
    static constexpr const char* Net_activityUpdateIncome = "a065";
    static constexpr const char* Net_activityBuildReward = "a066";
    static constexpr const char* Net_activityBuffData = "a067";
    static constexpr const char* Net_activitySponsorRewarded = "a068";
    static constexpr const char* Net_activityTaskRewarded = "a069";
    static constexpr const char* Net_activityOfflineRewarded = "a06a";
    static constexpr const char* Net_activityGetReward = "a06b";
    static constexpr const char* Net_activityRspRankData = "a06c";
    static constexpr const char* Net_rouletteWorldRankInfo = "a070";
    static constexpr const char* Net_rouletteDailyRankInfo = "a071";
    static constexpr const char* Net_UpdateMail = "a080";
    static constexpr const char* Net_NewMail = "a082";
    static constexpr const char* Net_updateTempIncome = "aaaa";
    static constexpr const char* Net_connect = "0";
    // Also the id of the line that closes a connection whose waiting lines exceed SocketManager's
    // maxQueuedLines or maxQueuedBytes.
    static constexpr const char* Net_error = "error";
    // Queued by AdManager::LoginCallback through AddMessage, so the step after sign-in is taken
    // from the same queue as received lines, on the main thread.
    static constexpr const char* Net_LoginSdkDone = "sdklogin";

    // Requests that never become the awaited request and never show the spinner.
    static constexpr std::array<std::string_view, 15> AutoSendMsgs{"7024", "7025", "7028", "702c", "9998", "7052", "7053",
                                                                  "7035", "7030", "7064", "7065", "7067", "7084", "7048",
                                                                  "700A"};
    // Requests that can spend diamonds.
    static constexpr std::array<std::string_view, 4> DiamondMsgs{"7051", "7052", "7036", "7022"};

    // Exact matches: letter case counts.
    static bool IsAutoSendMsg(std::string_view msg);
    // Holds for both arrays: more entries than the declared size fail to compile, but fewer leave
    // empty views at the end, and an empty id would then be found. Change the size together with
    // the entries.
    static bool IsDiamondMsg(std::string_view msg);
};
