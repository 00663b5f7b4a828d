#pragma once
// The fixed physics step, in seconds, as authored in the application settings.
namespace clackway {

class FixedUpdateTimestepVO {
public:
    FixedUpdateTimestepVO() = default;
    explicit FixedUpdateTimestepVO(float value) : _value(value) {}

    float value() const { return _value; }
    operator float() const { return _value; }  // NOLINT(google-explicit-constructor)

private:
    float _value = 0.02f;
};

}  // namespace clackway
