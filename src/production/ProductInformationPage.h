#pragma once
// A recipe's information as its tile shows it on the information page: read once from the
// recipe, material and language tables.
#include <string>

class ProductInformationPage {
public:
    // The product's display name.
    std::string name;
    // The recipe's cash price cell as written ("0": no money cost).
    std::string needMoney;
    // The product's trading value.
    int tradingValue = 0;
    // The '#' list of input material ids and the parallel list of counts, as written.
    std::string consumableMaterial;
    std::string needCountList;
    // Units per run and work units per run.
    int productionVal = 0;
    int productivityVal = 0;
};
