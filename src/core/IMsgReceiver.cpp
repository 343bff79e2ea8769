/*
 * Removes a dying receiver from the bus through its base destructor.
 */
#include "core/IMsgReceiver.h"

#include "core/MsgDispatcher.h"

IMsgReceiver::~IMsgReceiver() { MsgDispatcher::ForgetReceiver(this); }
