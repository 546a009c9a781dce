// The encoded forms of PermValue, generated from its declaration.

#include "vilo-core/perm/perm_value.h"

#include "vilo-types/encoding/codec.h"

VILO_ENCODING_INSTANTIATE(vilo::core::perm::PermValue)
