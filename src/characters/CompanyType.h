#pragma once
// The state of a character's group, as the action table's "company" cell gives it.
enum class CompanyType : int {
    none = -1,
    startCompany = 0,       // members follow the leader
    endCompany = 1,         // members take the leader's step and act on their own
    waitCompanyPeople = 2,  // wait until the whole group has reached the step
};
