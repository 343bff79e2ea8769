#pragma once
// The catalogue of the models characters and vehicles are built from. It reads "NewNPCInfos",
// loads each row's template, gives every template a pool of Define::AINpcPreLoadNum inactive
// copies and keeps one entry list per kind. Characters then take their models from the pools
// by name; the population manager chooses bodies from bodyList.
//
// The pools are emptied when a map is left; a map scene ("Level…") that starts without them
// gets them made again from the catalogue, so creation never meets an empty pool.
#include <string>
#include <vector>

#include "characters/NewNPCInfos.h"
#include "core/ExcelDataHelper.h"

class NewAIAssetLoad {
public:
    // The table's column names.
    class Property {
    public:
        static constexpr char id[] = "id";
        static constexpr char des[] = "des";
        static constexpr char name[] = "name";
        static constexpr char type[] = "type";
        static constexpr char kind[] = "kind";
    };

    // Entries in the order their templates arrive (table order when the templates are cached).
    static inline std::vector<NewNPCInfos> carList;
    static inline std::vector<NewNPCInfos> headList;  // "human" of kind "head"
    static inline std::vector<NewNPCInfos> bodyList;  // "human" of kind "body"
    static inline std::vector<NewNPCInfos> itemList;
    static inline std::vector<NewNPCInfos> bubbleList;
    static inline std::vector<NewNPCInfos> effList;
    // The table "NewNPCInfos" as it was at first use; nullptr when it was missing.
    static const TableData* aiblueprintExcel();

    // Starts the catalogue and returns at once; cached templates are in before it returns.
    static void Init();
    static void LoadAsset();
    static void LoadBody(const RowData& row);
    static void LoadHead(const RowData& row);
    static void LoadItem(const RowData& row);
    static void LoadBubble(const RowData& row);
    static void LoadEff(const RowData& row);
    static void LoadCar(const RowData& row);
    // Empties the six lists; the pools stay.
    static void ClearAIBlueprintList();
    // Makes the pool of every catalogue entry that has none (a pool that exists is left).
    static void RefillPools();

    // Forgets the lists and the table, as at process start.
    static void ResetForTests();
};
