/*
 * Type checks and cleanup around the button table: AddListener and RemoveListener call them before
 * touching the stored value, so a mismatch throws before any handler changes.
 */
#include "devtools/ButtonManager.h"

void ButtonManager::OnListener(BtnType type, const std::string& handlerType) {
    // operator[] creates a missing entry, with an empty typeName that accepts a handler of
    // whatever type.
    Entry& e = mEventTable[type];
    if (e.typeName.empty() || e.typeName == handlerType) return;
    throw ButtonEventException("尝试为事件" + BtnTypeName(type) + "添加不同类型的委托，当前事件所对应的委托是" +
                               e.typeName + "，要添加的委托类型为" + handlerType);
}

void ButtonManager::OnListenerRemoving(BtnType type, const std::string& handlerType) {
    auto it = mEventTable.find(type);
    if (it == mEventTable.end()) throw ButtonEventException("移除监听错误，没有事件" + BtnTypeName(type));
    if (it->second.typeName.empty())
        throw ButtonEventException("移除监听错误：事件" + BtnTypeName(type) + "没有对应的委托");
    if (it->second.typeName != handlerType)
        throw ButtonEventException("移除监听错误：尝试为事件" + BtnTypeName(type) + "移除不同的委托，当前委托为" +
                                   it->second.typeName + "，要移除的委托" + handlerType);
}

void ButtonManager::OnListenerRemoved(BtnType type) {
    auto it = mEventTable.find(type);
    // An entry that still holds handlers has a typeName and stays.
    if (it != mEventTable.end() && it->second.typeName.empty()) mEventTable.erase(it);
}
