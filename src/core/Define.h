/*
 * Gives one spelling to the values that code and data tables have to agree on, grouped in nested
 * classes so that the same word can stand for different values in different groups. Almost all of
 * it is constant data. The exception is wakeupTime(), which asks Manager::ExcelDataHelper for a
 * table cell on its first call and answers from a stored copy afterwards. ResetForTests() empties
 * that copy, and Define.cpp also registers it with the engine's process-wide reset. Table ids are
 * kept as text because the table look-ups compare cells as strings, so they can be passed on
 * without conversion.
 */
#pragma once
// Fixed values shared by the character simulation, the scene builder and the pages: speeds
// and spacings, special behaviour rows, layer, parent, template, clip and animation names,
// role and model type ids.
#include <string>
#include <vector>

// Serves as a scope rather than an object: its data and methods are static, and static constexpr
// members are implicitly inline, so many source files can include the header without a separate
// definition. The text constants are char arrays. Comparing one with a std::string compares
// characters, but == between two of the arrays compares addresses, so turn one side into a
// std::string or std::string_view first.
class Define {
public:
    // At this speed a distance of one queueInterval takes 1.5 / 2.0 = 0.75 units of time, so
    // changing either constant shifts that time.
    static constexpr float NPC_MOVE_SPEED = 2.0f;
    static constexpr float NPC_ANGULAR_SPEED = 1000.0f;
    static constexpr float ANIMATOR_SPEED = 1.5f;
    // The table of character templates.
    static constexpr char aiBlueprintFileNameStr[] = "NewNPCInfos";
    // Pooled instances per character template.
    static constexpr int AINpcPreLoadNum = 15;
    // Held as text, unlike the float and int settings around it, so it must be parsed before it is
    // used in arithmetic.
    static constexpr char moodStayTime[] = "3";
    static constexpr float offsetUp = 1.7f;
    static constexpr char moodFrameStr[] = "QW1_biaoqingkuang";
    static constexpr char bubbleFrameStr[] = "QW1_qipao";
    // Not the same text as OtherBlueprintKey::RoleShadow, which is "RoleShadow"; one cannot
    // replace the other as a key.
    static constexpr char shadowName[] = "NewShadow";

    // Way-point types that are never held by anyone: born, line-up, ski start, ski end,
    // get-off, leave and luggage points.
    static inline const std::vector<int> NotOccupyPoint = {1, 2, 24, 25, 23, 28, 3};
    // Angry, smiling.
    static inline const std::vector<std::string> MoodList = {"icon_shengqi", "icon_weixiao"};
    // Nine names, so valid indices are 0 to 8; appending a new name keeps the present positions.
    // Like the two vectors above, the list is built at run time during static initialisation, so
    // it cannot be used in a constant expression as the constexpr members can.
    static inline const std::vector<std::string> BubbleList = {
        "QW_UI_chifan",     "QW_UI_close", "QW_UI_hejiu",  "QW_UI_huaxue",    "QW_UI_kaifang",
        "QW_UI_meitingche", "QW_UI_open",  "QW_UI_shibai", "QW_UI_chenggong"};
    // Game time of day (hhmm) at which sleeping guests wake up: the "deploy" cell of "Config"
    // row "3", read from the tables loaded at the first call and kept from then on, also
    // across a reload of the tables; empty when the row is missing.
    static const std::string& wakeupTime();
    // Distance between neighbouring places of a queue.
    static constexpr float queueInterval = 1.5f;
    // Sideways distance of a companion (the square root of 2).
    static constexpr float companyInterval = 1.4142135f;
    // Behaviour rows ("action_id") that walk staff and guests off the map.
    static constexpr char EmployeeLeaveSceneID[] = "1100";
    // Condition that holds at night.
    static constexpr char nightID[] = "10027";
    static constexpr char frontDeskStr[] = "front_desk";
    // "Config" row whose "deploy" cell, divided by 100, is a ratio.
    static constexpr char RetioID[] = "5";
    // Seconds between two staff members placed on a refresh.
    static constexpr float EmployeeFrfreshInterval = 1.0f;
    // The guests' counterpart of EmployeeLeaveSceneID: row 1058 instead of 1100, so a change to
    // one departure leaves the other as it is.
    static constexpr char CustomLeaveSceneID[] = "1058";

    // Forgets the value read from the tables, so the next wakeupTime() reads them again.
    static void ResetForTests();

    // Limits and timings that are set independently of each other and of the constants above; none
    // is computed from another, so related values have to be changed together by hand.
    class Default {
    public:
        // Named RAND_MAX where it was first written; the C library owns that macro name.
        static constexpr int RAND_MAX_ = 1;
        // Twice AINpcPreLoadNum, the pool size per template, but not derived from it: raising this
        // limit does not enlarge the pools.
        static constexpr int MAX_CUSTOMS_COUNT = 30;
        // Ten places spaced by queueInterval have nine gaps between them, so such a line is 9 *
        // 1.5 = 13.5 long. Raising either number needs that much more room in the scene.
        static constexpr int MAX_QUEUE_NUM = 10;
        // Five times NPC_MOVE_SPEED: a distance of 10 takes a car 1 unit of time and a character
        // 5.
        static constexpr float CAR_MOVE_SPEED = 10.0f;
        static constexpr float PROTECT_TIME = 10.0f;
        static constexpr float CHECK_MAX_TIME = 1.0f;
    };

    // Staff model templates.
    class EmployerModelName {
    public:
        // Here and in CarModelName the constant's name repeats its text exactly. The text is the
        // value that code receives, so renaming a constant changes nothing at run time, while
        // editing the text asks for a different template.
        static constexpr char DC1_nv_heguan001[] = "DC1_nv_heguan001";
        static constexpr char DC1_nan_choumaduihuanyuan001[] = "DC1_nan_choumaduihuanyuan001";
        static constexpr char DC1_nan_baoan001[] = "DC1_nan_baoan001";
        static constexpr char DC1_nv_tunvlang001[] = "DC1_nv_tunvlang001";
        static constexpr char DC1_nan_chushi001[] = "DC1_nan_chushi001";
        static constexpr char DC1_nan_tiaojiushi001[] = "DC1_nan_tiaojiushi001";
    };

    // Vehicle model templates.
    class CarModelName {
    public:
        static constexpr char DC1_G_jiaoche[] = "DC1_G_jiaoche";
        static constexpr char DC1_G_paoche[] = "DC1_G_paoche";
        static constexpr char DC1_G_daba[] = "DC1_G_daba";
    };

    // Scene layers for ray casts and masks.
    class LayerName {
    public:
        // The text differs from the constant's name in case, and further down in form too:
        // car_and_boat holds "CarAndBoat". Pass the constant, not its name typed out as a string.
        static constexpr char water[] = "Water";
        static constexpr char region[] = "Region";
        static constexpr char point[] = "Point";
        static constexpr char car_and_boat[] = "CarAndBoat";
        static constexpr char welcome[] = "Welcome";
        static constexpr char AirWall[] = "AirWall";
        static constexpr char ServerButton[] = "ServerButton";
    };

    // Scene objects that hold the characters and the way points.
    class ParentName {
    public:
        static constexpr char npc_parent[] = "NPCParent";
        static constexpr char point_parent[] = "PointParent";
    };

    // Values of the characters' animation selector.
    class AnimatKey {
    public:
        // The values run without a gap from 1 to 21 and again from 31 to 50. Zero has no name
        // here, so a selector left at 0 equals none of these constants. The numbers have to agree
        // with the animation data, so a new entry should take a free number and leave the present
        // ones alone.
        static constexpr int stationToWalk = 1;
        static constexpr int toStation = 2;
        static constexpr int toSit = 3;
        static constexpr int sitToStation = 4;
        static constexpr int getChip = 5;
        static constexpr int patMachine = 6;
        static constexpr int playPoker = 7;
        static constexpr int embraceGirl = 8;
        static constexpr int shakeMachine = 9;
        static constexpr int eat = 10;
        static constexpr int drink = 11;
        static constexpr int dampen = 12;
        static constexpr int applause = 13;
        // Not the same as collect_chip, which is 19. The two names differ only in spelling style,
        // so check which one is meant before using either.
        static constexpr int collectChip = 14;
        static constexpr int victory = 15;
        // PropAnimatKey has a send_card as well, with the value 2. The two cannot be swapped: a
        // character given the prop's 2 would be told toStation.
        static constexpr int send_card = 16;
        static constexpr int collect_card = 17;
        static constexpr int spin_roulette = 18;
        static constexpr int collect_chip = 19;
        static constexpr int walk_plate = 20;
        static constexpr int sit_tap = 21;
        // The second run of values starts here; 22 to 30 have no name. The same word is the text
        // "Welcome" in LayerName and "welcome" in NPCActionEvent, so the enclosing class decides
        // which kind of value it is.
        static constexpr int welcome = 31;
        static constexpr int wine_glass = 32;
        static constexpr int stir_fry = 33;
        static constexpr int dance = 34;
        static constexpr int type_writing = 35;
        static constexpr int take_photo = 36;
        static constexpr int frustrated = 37;
        static constexpr int cut = 38;
        static constexpr int stand_cheer = 39;
        static constexpr int stand_shakehead = 40;
        static constexpr int lie_down = 41;
        static constexpr int paddle = 42;
        static constexpr int hand_in_hand = 43;
        static constexpr int swimming = 44;
        static constexpr int pianost = 45;
        static constexpr int stand_hand = 46;
        static constexpr int barbecue = 47;
        static constexpr int japanese_swim = 48;
        static constexpr int japanese_drinke = 49;
        static constexpr int japanese_sit_stand = 50;
    };

    // Animation selector values of the card characters; the first four match AnimatKey.
    class CardKey {
    public:
        static constexpr int stationToWalk = 1;
        static constexpr int toStation = 2;
        static constexpr int toSit = 3;
        static constexpr int sitToStation = 4;
        // From 5 on, the values part from AnimatKey, where 5 is getChip. A bare number therefore
        // means nothing without knowing which kind of character it is for.
        static constexpr int gongzhubao = 5;
        // The value is 6 here but 34 in AnimatKey, where 6 is patMachine.
        static constexpr int dance = 6;
        static constexpr int paiqian = 7;
        static constexpr int guibuwu = 8;
        static constexpr int kanshoubiao = 9;
        static constexpr int chouyan = 10;
        static constexpr int daochukan = 11;
        static constexpr int wanyaozhixie = 12;
        static constexpr int zhixie = 13;
        static constexpr int duojiao = 14;
        static constexpr int zhizhidiandian = 15;
        static constexpr int drinkwater = 16;
        // The sequence jumps from 16 to 20; 17 to 19 have no name in this class.
        static constexpr int feiwen = 20;
        static constexpr int wuqunzi = 21;
        static constexpr int houkongfan = 22;
        static constexpr int sheji = 23;
        static constexpr int pose = 24;
    };

    // Animation selector values of table props.
    class PropAnimatKey {
    public:
        // Props count from 1 on their own: 1 is idle here but stationToWalk for the characters, so
        // a prop must not be driven with AnimatKey values.
        static constexpr int idle = 1;
        static constexpr int send_card = 2;
        static constexpr int collect_card = 3;
        static constexpr int collect_chip = 4;
    };

    // Sound clip names.
    class ClipName {
    public:
        static constexpr char bar_sound[] = "bar_sound";
        static constexpr char restaurant_kitchen_pan_loop[] = "restaurant_kitchen_pan_loop";
        static constexpr char restaurant_eating_loop[] = "restaurant_eating_loop";
        static constexpr char sent_poker_sound[] = "sent_poker_sound";
        static constexpr char get_chip_sound[] = "get_chip_sound";
        static constexpr char zzs_come_sound[] = "zzs_come_sound";
        static constexpr char zzs_come_driving_sound[] = "zzs_come_driving_sound";
        static constexpr char zzs_gone_sound[] = "zzs_gone_sound";
        static constexpr char bus_sound[] = "bus_sound";
        static constexpr char bus_driving_sound[] = "bus_driving_sound";
        static constexpr char swimming_sound[] = "swimming_sound";
        static constexpr char play_water_sound[] = "play_water_sound";
        // The text has no number at its end although the constant does; the next one carries its
        // 02 in both.
        static constexpr char applaud_sound_01[] = "applaud_sound";
        static constexpr char aplause_sound_02[] = "aplause_sound_02";
        static constexpr char photograph_sound[] = "photograph_aound";
        static constexpr char horse_run_sound[] = "horse_run_sound";
        static constexpr char helicopter_sound[] = "helicopter_sound";
        static constexpr char helicopter_sound_stop[] = "helicopter_sound_stop";
        static constexpr char come_boat_sound[] = "come_boat_sound";
        static constexpr char gone_boat_sound[] = "gone_boat_sound";
        static constexpr char slot_sound[] = "slot_sound";
        static constexpr char women_shy_sound[] = "women_shy_sound";
        static constexpr char bed_jiya_sound[] = "bed_jiya_sound";
        static constexpr char oldman_hahaha_sound[] = "oldman_hahaha_sound";
        static constexpr char youngman_aha_sound[] = "youngman_aha_sound";
        static constexpr char man_happy_3[] = "man_happy_3";
        static constexpr char women_huanhu_sound[] = "women_huanhu_sound";
        static constexpr char women_acclaim[] = "women_acclaim";
        static constexpr char service_click[] = "service_click";
        static constexpr char taxi_come_driving_sound[] = "taxi_come_driving_sound";
        static constexpr char taxi_gone_sound[] = "taxi_gone_sound";
    };

    // Behaviour event names.
    class NPCActionEvent {
    public:
        static constexpr char road_bar[] = "road_bar";
        static constexpr char chip_room[] = "chip_room";
        static constexpr char welcome[] = "welcome";
    };

    // Preference keys of one-time hints.
    class PlayerPrefsKey {
    public:
        // The text has no underscore between CALL and SERVICE, whereas FIRST_CREATE_BUS separates
        // its words. A preference is found by its exact key, so altering the text would make a
        // hint that was already recorded look new.
        static constexpr char First_CallService[] = "FIRST_CALLSERVICE";
        static constexpr char First_CreateBus[] = "FIRST_CREATE_BUS";
    };

    // Effect and model template names.
    class OtherBlueprintKey {
    public:
        static constexpr char EFF_vipX[] = "EFF_vipX";
        static constexpr char EFF_AI_zanzhushang[] = "EFF_AI_zanzhushang";
        static constexpr char RoleShadow[] = "RoleShadow";
        static constexpr char CallService[] = "CallService";
        // The text is "Yanwu", not the constant's name, so search the data for that word when
        // tracing this template.
        static constexpr char appear[] = "Yanwu";
        static constexpr char EFF_aixin[] = "EFF_aixin";
        static constexpr char EFF_makeLove[] = "EFF_makeLove";
        static constexpr char EFF_chuxian[] = "EFF_chuxian";
        static constexpr char EFF_xishui[] = "EFF_xishui";
        static constexpr char EFF_youyong[] = "EFF_youyong";
        static constexpr char EFF_chuansonghuilai[] = "EFF_chuansonghuilai";
        static constexpr char EFF_chuansongmendaiji[] = "EFF_chuansongmendaiji";
        static constexpr char EFF_chuansongqidong[] = "EFF_chuansongqidong";
        static constexpr char DC1_nan_huaxuexuanshou_skin[] = "DC1_nan_huaxuexuanshou_skin";
        static constexpr char DC5_SC_futurerace[] = "DC5_SC_futurerace";
        static constexpr char EFF_G_xixiegui[] = "EFF_G_xixiegui";
        static constexpr char EFF_chuanqi[] = "EFF_chuanqi";
        static constexpr char EFF_puton[] = "EFF_puton";
        static constexpr char EFF_xique[] = "EFF_xique";
    };

    // Map ids.
    class LevelKey {
    public:
        // Map ids are text and sort as text: "101" comes before "2". Convert them to numbers
        // before ordering maps or testing a range.
        static constexpr char level_101[] = "101";
        static constexpr char level_1[] = "1";
        static constexpr char level_2[] = "2";
        static constexpr char level_3[] = "3";
        static constexpr char level_4[] = "4";
        static constexpr char level_5[] = "5";
        static constexpr char level_6[] = "6";
    };

    // Kinds of character template parts.
    class AIBlueprintType {
    public:
        // The kinds are lower-case words, and string comparison is exact, so a cell holding "Car"
        // would not equal this one.
        static constexpr char car[] = "car";
        static constexpr char body[] = "body";
        static constexpr char head[] = "head";
        static constexpr char eff[] = "eff";
        static constexpr char bubble[] = "bubble";
        static constexpr char item[] = "item";
    };

    // Role ids of the character tables.
    class RoleType {
    public:
        // The ids fall into three blocks: 101 to 106, 202 to 211, and 301 to 304 for the vehicles.
        // People and vehicles thus share one id space, and a test for a whole block needs the text
        // converted to a number first.
        static constexpr char re_adultNan[] = "101";
        static constexpr char re_adultNv[] = "102";
        static constexpr char re_childNan[] = "103";
        static constexpr char re_childNv[] = "104";
        static constexpr char tou_adultNan[] = "105";
        static constexpr char tou_adultNv[] = "106";
        static constexpr char manager[] = "202";
        static constexpr char waiter[] = "203";
        static constexpr char cleaner[] = "204";
        static constexpr char chef[] = "205";
        static constexpr char bartender[] = "206";
        static constexpr char skicoach[] = "207";
        static constexpr char swimcoach[] = "208";
        static constexpr char sales[] = "209";
        static constexpr char divecoach[] = "210";
        static constexpr char surfcoach[] = "211";
        static constexpr char normalCar[] = "301";
        static constexpr char vipCar[] = "302";
        static constexpr char sponsorCar[] = "303";
        static constexpr char taxiCar[] = "304";
    };

    // Kinds of behaviour conditions.
    class AIConditionType {
    public:
        // Numbers kept as text, so a cell must hold exactly "1"; "01" or "1.0" would not be equal.
        static constexpr char TimeInterval[] = "1";
        static constexpr char NotBuildArea[] = "2";
        static constexpr char FirstFloorNeedClear[] = "3";
        static constexpr char EventOverTime[] = "4";
        static constexpr char FinishEvent[] = "5";
        static constexpr char PhysicalTime[] = "6";
        static constexpr char NeedQueue[] = "7";
        static constexpr char EmptyPoint[] = "8";
        static constexpr char EmptyRoom[] = "9";
        static constexpr char WaitCustomCar[] = "10";
        static constexpr char ReceptionMemberNum[] = "11";
        static constexpr char HasPoint[] = "12";
        static constexpr char NotMaxQueue[] = "13";
        // The three floor conditions are "3", "14" and "15", so the id cannot be computed from the
        // floor number; choose the constant by name.
        static constexpr char SenconFloorNeedClear[] = "14";
        static constexpr char ThirdFloorNeedClear[] = "15";
        // The ids jump from 15 to 19; 16, 17 and 18 have no name here.
        static constexpr char CreateInCar[] = "19";
        static constexpr char BuildArea[] = "20";
    };

    // Text codes for comparing with table cells. "None" is "-1" and not empty, so the empty string
    // that ExcelDataHelper returns for a missing cell equals none of the three and needs its own
    // branch.
    class Sex {
    public:
        static constexpr char none[] = "-1";
        static constexpr char girl[] = "0";
        static constexpr char boy[] = "1";
    };

    // Uses the same three texts as Sex: "0" is child here and girl there. The compiler cannot tell
    // a mix-up apart, since both are plain char arrays.
    class NPCAge {
    public:
        static constexpr char none[] = "-1";
        static constexpr char child[] = "0";
        static constexpr char adult[] = "1";
    };

    // Model types of characters.
    class CustomModelType {
    public:
        // A numbering of its own, separate from the role ids: a bartender is "3" here, "206" in
        // RoleType and "bartender" in NPCIdentification. Convert between them by an explicit
        // mapping, never by passing one where another is expected.
        static constexpr char normalcustom[] = "0";
        static constexpr char vip[] = "1";
        static constexpr char sponsor[] = "2";
        static constexpr char bartender[] = "3";
        static constexpr char cleaner[] = "4";
        static constexpr char manager[] = "5";
        static constexpr char waiter[] = "6";
        static constexpr char chef[] = "7";
        static constexpr char skicoach[] = "8";
        static constexpr char swimcoach[] = "9";
        static constexpr char divecoach[] = "10";
        static constexpr char surfcoach[] = "11";
        static constexpr char sales[] = "12";
        static constexpr char buildmanager[] = "13";
        static constexpr char advertisingmanager[] = "14";
        static constexpr char earningsmanager[] = "15";
    };

    // Identifies people and vehicles by word instead of number. The words are all lower case
    // although the constants are not: VIPCar holds "vipcar", so comparing with the constant's own
    // spelling fails.
    class NPCIdentification {
    public:
        static constexpr char Resident[] = "resident";
        static constexpr char Tourist[] = "tourist";
        static constexpr char NormalCar[] = "normalcar";
        static constexpr char VIPCar[] = "vipcar";
        static constexpr char SponsorCar[] = "sponsorcar";
        static constexpr char Taxi[] = "taxi";
        static constexpr char Waiter[] = "waiter";
        static constexpr char Cleaner[] = "cleaner";
        static constexpr char Chef[] = "chef";
        static constexpr char Bartender[] = "bartender";
        static constexpr char Skicoach[] = "skicoach";
        static constexpr char Manager[] = "manager";
    };

    // Staff role ids of the newer tables: "203" is the cleaner here but the waiter in RoleType.
    class NewEmployeeRoleType {
    public:
        static constexpr char manager[] = "202";
        // Together with the next line this shifts the meaning of two ids: by RoleType "203" is the
        // waiter and "204" the cleaner, here "203" is the cleaner and "204" is service. Code must
        // know which tables an id came from before choosing the class to compare it with.
        static constexpr char cleaner[] = "203";
        static constexpr char service[] = "204";
        static constexpr char cooker[] = "205";
        static constexpr char bartender[] = "206";
        // The last id of this set; the manager, bartender and 207 entries agree with RoleType,
        // which goes on to "211".
        static constexpr char skiinstructor[] = "207";
    };

    // Animation names of the window characters.
    class UIWindowManagerAnimationName {
    public:
        static constexpr char huanhu[] = "huanghu";
        static constexpr char xinzou[] = "xingzou";
        static constexpr char dazhaohu[] = "dazhaohu";
        static constexpr char zhanli[] = "zhanli";
    };

    // Timer event names of the characters.
    class GameEventsName {
    public:
        // Event names are matched as text, so the side that raises an event and the side that
        // listens should both use the constant. Five staff roles have an off-duty event here; the
        // manager has none.
        static constexpr char WakeUp[] = "WakeUp";
        static constexpr char CleanerOffDuty[] = "CleanerOffDuty";
        static constexpr char ChefOffDuty[] = "ChefOffDuty";
        static constexpr char WaiterOffDuty[] = "WaiterOffDuty";
        static constexpr char SkicoachOffDuty[] = "SkicoachOffDuty";
        static constexpr char BartenderOffDuty[] = "BartenderOffDuty";
    };

    // One effect for children and one for adults. Nothing here links them to NPCAge, so the caller
    // picks by age and has to decide what NPCAge::none gets.
    class SleepEffName {
    public:
        static constexpr char ChildSleepEffName[] = "EFF_shuijiao_xiaohai";
        static constexpr char AdultSleepEffName[] = "EFF_shuijiao_daren";
    };

    // Makes creating an object a compile error, as an instance would hold no data.
    Define() = delete;
};
