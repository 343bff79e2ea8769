#include "staff/DispatchPage.h"

// The page's tabs and places are scene objects of its template.
void DispatchPage::InitSelectSceneDispatchPlace(const std::string&) {}
