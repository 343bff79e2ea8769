#pragma once
// Look-ups on the area table "SceneArea" for the current map, and the vocabulary of its
// column and area names.
#include <memory>
#include <string>
#include <vector>

#include "world/MapDetails.h"

struct lxw_worksheet;

class DataAreaManager {
public:
    static inline const std::string File_Name = "SceneArea";

    // Column names of "SceneArea".
    class Property {
    public:
        static constexpr char id[] = "id";
        static constexpr char icon_name[] = "icon_name";
        static constexpr char area_id[] = "area_id";
        static constexpr char icon[] = "icon";
        static constexpr char scene_id[] = "scene_id";
        static constexpr char area_type[] = "area_type";
        static constexpr char open_type[] = "open_type";
        static constexpr char area_price[] = "area_price";
        static constexpr char consume[] = "consume";
        static constexpr char staff_name[] = "staff_name";
        static constexpr char staff_num[] = "staff_num";
        static constexpr char staff_max[] = "staff_max";
        static constexpr char customer_num[] = "customer_num";
        static constexpr char wait_per_num[] = "wait_per_num";
        static constexpr char wait_time[] = "wait_time";
        static constexpr char stay_time[] = "stay_time";
        static constexpr char handle_time[] = "handle_time";
    };

    // Area names ("area_id") of the first maps.
    class RegionId {
    public:
        static constexpr char born_area[] = "born_area";
        static constexpr char leave_area[] = "leave_area";
        static constexpr char chip_room[] = "chip_room";
        static constexpr char service_table[] = "service_table";
        static constexpr char bbq[] = "bbq";
        static constexpr char swimming_pool[] = "swimming_pool";
        static constexpr char restaurant[] = "restaurant";
        static constexpr char bar[] = "bar";
        static constexpr char game_area[] = "game_area";
        static constexpr char guest_room[] = "guest_room";
        static constexpr char parking_area[] = "parking_area";
        static constexpr char slot_machine[] = "slot_machine";
        static constexpr char pull_machine[] = "pull_machine";
        static constexpr char texas_poker[] = "texas_poker";
        static constexpr char black_jack[] = "black_jack";
        static constexpr char baccarat[] = "baccarat";
        static constexpr char roulette[] = "roulette";
        static constexpr char nroom[] = "nroom";
        static constexpr char viproom[] = "viproom";
        // The oxygen room was renamed in the tables; the old name stays for its callers.
        static constexpr char oxygen_room[] = "power_area";
        static constexpr char lift_area[] = "lift_area";
        static constexpr char stairs[] = "stairs";
        static constexpr char street_area[] = "street_area";
        static constexpr char vipcar_area[] = "vipcar_area";
        static constexpr char bus_area[] = "bus_area";
        static constexpr char sponsor_car[] = "sponsor_car";
        static constexpr char manager_area[] = "manager_area";
        static constexpr char beach[] = "beach";
        static constexpr char ship_area[] = "ship_area";
        static constexpr char racecourse[] = "racecourse";
        static constexpr char hot_spring[] = "hot_spring";
        static constexpr char ski_resort[] = "ski_resort";
        static constexpr char shuttle_time[] = "shuttle_time";
        static constexpr char future_race[] = "future_race";
        static constexpr char other[] = "other";
        static constexpr char secret_room[] = "secret_room";
        static constexpr char dance_hall[] = "dance_hall";
        static constexpr char haunted_house[] = "haunted_house";
        static constexpr char altar_area[] = "altar_area";
    };

    // Area names of the newer maps.
    class NewRegionId {
    public:
        static constexpr char born_area[] = "born_area";
        static constexpr char leave_area[] = "leave_area";
        static constexpr char stairs[] = "stairs";
        static constexpr char lift_area[] = "lift_area";
        static constexpr char taxi_area[] = "taxi_area";
        static constexpr char vipcar_area[] = "vipcar_area";
        static constexpr char sponsor_car[] = "sponsor_car";
        static constexpr char storehouse[] = "storehouse";
        static constexpr char manager_area[] = "manager_area";
        static constexpr char power_area[] = "power_area";
        static constexpr char parking_area[] = "parking_area";
        static constexpr char front_desk[] = "front_desk";
        static constexpr char rest_area[] = "rest_area";
        static constexpr char restaurant[] = "restaurant";
        static constexpr char bar[] = "bar";
        static constexpr char room_1[] = "room_1";
        static constexpr char room_2[] = "room_2";
        static constexpr char double_room_1[] = "double_room_1";
        static constexpr char double_room_2[] = "double_room_2";
        static constexpr char double_room_3[] = "double_room_3";
        static constexpr char triple_room_1[] = "triple_room_1";
        static constexpr char triple_room_2[] = "triple_room_2";
        static constexpr char triple_room_3[] = "triple_room_3";
        static constexpr char triple_room_4[] = "triple_room_4";
        static constexpr char ski_resort[] = "ski_resort";
    };

    // The cell in column `prop` of the current map's "SceneArea" row for area `id` (its
    // "scene_id" matched with the list-cell rule); empty when there is no such row.
    static std::string GetValue(const std::string& prop, const std::string& id);
    // The number of places in the area's queue, as text.
    static std::string GetWaitPerNumValue(const std::string& id);

    // Development export of the facility lists of layouts to a spreadsheet under the
    // application-data folder ("/Editor/ExcelData/ExcelFiles/<name>.xlsx").
    static void ExportExcel();
    static bool ExportMapDetails(const std::vector<std::shared_ptr<MapDetails>>& mapDetailsList, const std::string& excelName);
    static bool WriteExcel(const std::shared_ptr<MapDetails>& mapDetails, const std::string* mapName);
    // One row per item from row excelIndex (0-based) on; the next free row.
    static int WriteRow(lxw_worksheet* sheet, const ItemDetailsList& itemDetails, int excelIndex, int mapID);

    DataAreaManager() = delete;
};
