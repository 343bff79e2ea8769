#pragma once
// What both editor panels do with a click: the button's name as a BtnName, broadcast under the
// panel's key with the panel's reply; the table's errors end the click with a log line.
#include <string>

#include "devtools/BtnType.h"
#include "devtools/CallBack.h"

namespace engine {
class Button;
class Transform;
template <class T>
class Ref;
}

class EditorPanelDispatch {
public:
    static void Dispatch(BtnType type, const std::string& name, const CallBack<BtnName>& reply);
    // The button at the path below the panel, its clicks bound to onClick(path's last name);
    // an empty handle, with a log line, when the panel has none.
    static engine::Button* Bind(engine::Transform& panel, const std::string& path,
                                std::function<void(const std::string&)> onClick);
    static void LogReply(BtnName name);
};
