#include "emulator/commands/command_arguments.h"

#include <utility>

namespace nbemu::commands {

namespace {

bool isNumberType(short type) {
  return type == RTREAL || type == RTANG || type == RTORINT || type == RTSHORT || type == RTLONG;
}

double numberOf(const TypedValue& v) {
  if (v.type == RTSHORT || v.type == RTLONG) return static_cast<double>(v.integer);
  return v.real;
}

std::string typeError(short type) {
  return "a value of result type " + std::to_string(type) + " is no command input";
}

}  // namespace

std::optional<std::deque<Token>> tokensOf(std::vector<TypedValue>&& values, std::string& error) {
  std::deque<Token> tokens;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TypedValue& v = values[i];
    switch (v.type) {
      case RTSTR:
        tokens.push_back(Token::ofText(std::move(values[i].text)));
        break;
      case RTREAL:
      case RTANG:
      case RTORINT:
      case RTSHORT:
      case RTLONG:
        tokens.push_back(Token::ofNumber(numberOf(v)));
        break;
      case RTPOINT:
        tokens.push_back(Token::ofPoint(AcGePoint3d(v.point[0], v.point[1], 0.0)));
        break;
      case RT3DPOINT:
        tokens.push_back(Token::ofPoint(AcGePoint3d(v.point[0], v.point[1], v.point[2])));
        break;
      case RTENAME:
        tokens.push_back(Token::ofEntity(v.name[0], v.name[1]));
        break;
      case RTNONE:
        tokens.push_back(Token::enter());
        break;
      case RTNIL:
        break;
      case RTLB: {
        // A list of two or three numbers stands for a point.
        double xyz[3] = {0, 0, 0};
        std::size_t n = 0;
        std::size_t j = i + 1;
        for (; j < values.size() && isNumberType(values[j].type); ++j, ++n)
          if (n < 3) xyz[n] = numberOf(values[j]);
        if (j >= values.size() || values[j].type != RTLE || n < 2 || n > 3) {
          error = "a list given to a command must be a point of two or three numbers";
          return std::nullopt;
        }
        tokens.push_back(Token::ofPoint(AcGePoint3d(xyz[0], xyz[1], xyz[2])));
        i = j;
        break;
      }
      default:
        error = typeError(v.type);
        return std::nullopt;
    }
  }
  return tokens;
}

std::optional<std::vector<TypedValue>> valuesOfChain(const resbuf* chain, std::string& error) {
  std::vector<TypedValue> values;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    TypedValue v;
    v.type = rb->restype;
    switch (rb->restype) {
      case RTSTR:
        if (!rb->resval.rstring) {
          error = "a string node without its string";
          return std::nullopt;
        }
        v.text = rb->resval.rstring;
        break;
      case RTREAL:
      case RTANG:
      case RTORINT:
        v.real = rb->resval.rreal;
        break;
      case RTSHORT:
        v.integer = rb->resval.rint;
        break;
      case RTLONG:
        v.integer = rb->resval.rlong;
        break;
      case RTPOINT:
      case RT3DPOINT:
        for (int k = 0; k < 3; ++k) v.point[k] = rb->resval.rpoint[k];
        break;
      case RTENAME:
        v.name[0] = rb->resval.rlname[0];
        v.name[1] = rb->resval.rlname[1];
        break;
      case RTNONE:
      case RTNIL:
      case RTLB:
      case RTLE:
        break;
      default:
        error = typeError(rb->restype);
        return std::nullopt;
    }
    values.push_back(std::move(v));
  }
  return values;
}

}  // namespace nbemu::commands
