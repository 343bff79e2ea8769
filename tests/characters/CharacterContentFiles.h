/*
 * Builds a set of content files in memory, as a map from path to file text. Content() assembles it
 * from the string builders and constants and returns it by value, so a test can alter or erase
 * entries in its own copy. Entries refer to each other by name: "People" in the templates is the
 * controller's file name, and M_b and M_f are material files.
 */
#pragma once
// The smallest character content that packs: a body, a head and a prop in the catalogue, their
// templates and controller, the fixed templates, and every material the looks and bubbles name.
#include <map>
#include <string>

#include "core/Define.h"

namespace charactercontent {

using Files = std::map<std::string, std::string>;

// children is spliced in raw between the brackets, so it must be whole JSON objects separated by
// commas, without brackets of its own; empty gives "children": [].
inline std::string Animated(const std::string& name, const std::string& children = "") {
    return R"({"kind": "template", "root": {"name": ")" + name +
           R"(", "components": [{"type": "Animator", "fields": {"controllerName": "People"}}], "children": [)" + children +
           "]}}";
}
// rest lands right after the closing quote of the name, so a non-empty one must begin with a
// comma, as in , "children": [...].
inline std::string Plain(const std::string& name, const std::string& rest = "") {
    return R"({"kind": "template", "root": {"name": ")" + name + "\"" + rest + "}}";
}
// extra follows the last state and needs a leading comma too; Content() adds hejiu this way, the
// animation that prop row 1 and action 1001 name.
inline std::string Controller(const std::string& extra = "") {
    return R"({"layers": [{"name": "Base Layer", "default": "zhanli", "states": [)"
           R"({"name": "zhanli", "length": 1}, {"name": "xingzou", "length": 1}, {"name": "shuijiao", "length": 1})" +
           extra + "]}]}";
}
constexpr char kMesh[] = R"({"name": "Mesh", "components": [{"type": "Renderer", "fields": {"materials": ["M_b"]}}]})";
constexpr char kMaterial[] = R"({"shader": "Standard"})";

inline Files Content() {
    Files f;
    f["Excel/ExcelAsset/NewNPCInfos.csv"] =
        "id,des,name,type,kind,sex,age\n1,b,NPC_b,human,body,1,1\n2,h,NPC_h,human,head,1,1\n3,p,item_p,item,item,-1,-1\n";
    f["Excel/ExcelAsset/HotelAIRole.csv"] = "id,role_head,role_pic,model_name\n1,NPC_h,M_b,NPC_b\n";
    f["Excel/ExcelAsset/HotelAIProp.csv"] = "id,age,sex,model_name,animate_name\n1,2,2,item_p,hejiu\n";
    f["Excel/ExcelAsset/HotelAIAction.csv"] =
        "id,action_id,action_type,animate_name,prop_id,effect_name,bubble_name\n"
        "1001,1001,1,hejiu,1,EFF_shuijiao_daren,QW_UI_open\n"
        "3001,3001,10,drive,,,\n";  // a vehicle step: its own animator
    f["Blueprints/NPC_b.blueprint"] = Animated("NPC_b", kMesh);
    f["Blueprints/NPC_h.blueprint"] = Animated("NPC_h");
    f["Blueprints/item_p.blueprint"] = Animated("item_p");
    for (const char* n : {Define::shadowName, "EFF_shuijiao_daren", "EFF_shuijiao_xiaohai"})
        f[std::string("Blueprints/") + n + ".blueprint"] = Plain(n);
    f["Blueprints/QW1_biaoqingkuang.blueprint"] =
        Plain("QW1_biaoqingkuang", R"(, "components": [{"type": "Renderer", "fields": {"materials": ["M_f"]}}])");
    f["Blueprints/QW1_qipao.blueprint"] = Plain(
        "QW1_qipao", R"(, "children": [{"name": "QW1_qipao002", "children": [{"name": "QW1_qipao009", "components": [)"
                     R"({"type": "Renderer", "fields": {"materials": ["M_f", "M_f"]}}]}]}])");
    f["Animators/People.controller"] = Controller(R"(, {"name": "hejiu", "length": 1})");
    for (const char* m : {"M_b", "M_f"}) f[std::string("materials/") + m + ".material"] = kMaterial;
    // A name that occurs twice in the lists is harmless: the second assignment writes the same
    // text to the same key.
    for (const auto& list : {Define::MoodList, Define::BubbleList})
        for (const auto& p : list) f["materials/" + p + ".material"] = kMaterial;
    return f;
}

}  // namespace charactercontent
