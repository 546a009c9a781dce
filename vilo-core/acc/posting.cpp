// The receivable credit line.

#include "vilo-core/acc/posting.h"

namespace vilo::core::acc {

PostingLine receivable_credit_line(const PostingHead& head) {
    return PostingLine{head.party, PostingRole::Receivable, head.number.value_or(std::string()),
                       types::Money(0), head.total};
}

}  // namespace vilo::core::acc
