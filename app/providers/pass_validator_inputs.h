#pragma once

namespace merovin {

class GlobalTemplateProvider;
class MembershipPlansProvider;
struct PassValidatorContext;
class TemplatesProvider;
class UserDataProvider;

// Fills the validation's reads of the account's templates, its membership plans and the desk's template
// selection from their holders; a holder that is null or gone reads as nothing held.
void readValidationHolders(PassValidatorContext& context, TemplatesProvider* templates, MembershipPlansProvider* plans,
                           GlobalTemplateProvider* selection);

// The account id and REST client of the signed-in person.
void takeValidationAccountFrom(PassValidatorContext& context, const UserDataProvider& userData);

} // namespace merovin
