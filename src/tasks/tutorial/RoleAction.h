#pragma once
// The guide's poses beside the tutorial dialog.
namespace Tutorial {

enum class RoleAction { DaiJi = 0, YinDao = 1, ZhiYin = 2, ShouDiTou = 3, JingYa = 4, GuZhang = 5, ChaYao = 6, BaoJian = 7 };

}  // namespace Tutorial
