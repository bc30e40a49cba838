#!/usr/bin/env perl
# Game code names each object, sprite, sound, room and script by its generated constant (objects::, sprites::,
# sounds::, rooms::, scripts::), never by a bare number: a number goes stale silently when the assets move.
#
# Refused, in the game files named on the command line, is a number (or a constant, or an element of an array of
# constants, that holds one) where a resource is passed or kept:
# - an argument of a built-in at a place that takes a resource (the table below: every built-in of the runner that
#   takes an object, sprite, sound, room or script, by its arguments' kinds);
# - an argument of a game helper or script at a place it passes on to such a place, found by following the game's
#   own functions: a helper (a function whose first parameter is the scope) that passes a parameter, or a script that
#   passes an argument, on to a place that takes a resource takes a resource there itself;
# - an argument of a script at a place that receives a resource constant anywhere, and a value compared with that
#   argument inside the script;
# - a value beside a resource constant in one choose or ds_list_add: those values are alike;
# - a value put in, or looked for in, a list slot that anywhere receives a resource constant (the species' lists);
# - a value stored in a slot, or compared with the instance's sprite, object or mask, that elsewhere holds a resource;
# - a constant, or an array of constants, named for a sprite, object or sound that holds a number;
# - a field of the rows of a table of structs (a single record is a table of one row) that anywhere goes where a
#   resource goes (look.sprite passed to draw_sprite), or that another row of a table of the struct gives a resource
#   constant;
# - every value given to a local variable that a built-in takes at a place of the table, or that is kept as above, or
#   that is given to such a local; a counter (stepped by ++, --, += or -=) walks resources by number and is none.
# Each branch of a conditional (big ? sprites::x : 12) is a value of its own, and arithmetic on a resource constant or
# with a number (sprites::x + 1, look - 1) is as bare as a number.
# Negative numbers are the instance keywords (all, noone), which are no resources. Comments and texts are not read.
# Prints each place found; exits 1 if there is any.
use strict;
use warnings;

my $resource = qr/\b(?:objects|sprites|sounds|rooms|scripts)::\w/;

# The built-ins that take a resource, with the places (from 0, after the scope) they take it at, by kind.
my @resource_places = (
    # Sounds.
    [qr/^(?:audio_(?:exists|is_playing|is_paused|play_sound|play_sound_at|stop_sound|pause_sound|resume_sound|
            sound_\w+|get_name|get_type|sound_length)|sound_(?!add$|global_volume$)\w+|action_(?:sound|end_sound|if_sound|
            replace_sound))$/x, [0]],
    [qr/^(?:audio_play_sound_on|audio_play_in_sync_group)$/, [1]],
    # Sprites (the backgrounds of old are sprites).
    [qr/^(?:draw_sprite\w*|draw_background\w*|draw_skeleton(?:_collision|_time)?|draw_shape\w*|collision_shape|
            sprite_(?!add$|add_alpha$|create_from_)\w+|background_(?!add|create_)\w+|font_add_sprite\w*|tile_add|
            skeleton_(?:bone|skin|slot)_(?:list|data)|action_(?:sprite_set|set_sprite|draw_sprite|replace_sprite|
            set_cursor|draw_background))$/x, [0]],
    [qr/^sprite_set_alpha_from_sprite$/, [0, 1]],
    [qr/^(?:layer_(?:background_(?:create|change|sprite)|sprite_change)|font_replace_sprite\w*|part_type_sprite|
            skeleton_attachment_create|object_set_(?:sprite|mask))$/x, [1]],
    [qr/^physics_particle_draw\w*$/, [2]],
    [qr/^action_draw_life_images$/, [2]],
    [qr/^layer_(?:sprite|tile)_create$/, [3]],
    # Objects.
    [qr/^(?:instance_(?:exists|find|number|destroy|activate_object|deactivate_object|change)|
            object_(?!add$)\w+|event_perform_object|distance_to_object|action_(?:change_object|create_object\w*|
            if_object|if_number))$/x, [0]],
    [qr/^(?:object_is_ancestor|object_set_parent)$/, [0, 1]],
    [qr/^action_create_object_random$/, [0, 1, 2, 3]],
    [qr/^(?:layer_has_instance|camera_set_view_target|mp_grid_add_instances)$/, [1]],
    [qr/^(?:instance_(?:create|place|position|nearest|furthest)(?:_list)?|place_meeting|place_empty|
            position_(?:meeting|change)|collision_point(?:_list)?)$/x, [2]],
    [qr/^(?:collision_circle(?:_list)?|mp_(?:linear|potential)_step_object|instance_create_(?:depth|layer))$/x, [3]],
    [qr/^(?:collision_(?:rectangle|ellipse|line)(?:_list)?|mp_linear_path_object)$/, [4]],
    [qr/^mp_potential_path_object$/, [5]],
    # Rooms.
    [qr/^(?:room_(?!add$|goto_next$|goto_previous$|restart$)\w+|layer_set_target_room|action_another_room)$/x, [0]],
    [qr/^room_assign$/, [0, 1]],
    [qr/^room_instance_add$/, [0, 3]],
    # Scripts.
    [qr/^(?:script_(?:execute|exists|get_name|get_text)|action_execute_script)$/, [0]],
    [qr/^layer_script_(?:begin|end)$/, [1]],
    [qr/^timeline_moment_add_script$/, [2]],
    # The game's with-blocks, and the unit placer, which keeps its look (a sprite) in its record.
    [qr/^WithEach$/, [0]],
    [qr/^kzl_Script_AddLevelUnits$/, [0, 1]],
);
# Calls whose values are all of one kind, and the list calls with the place of their list.
my %alike_values = (choose => 0, ds_list_add => 1);
my %list_values = (ds_list_add => 1, ds_list_find_index => 1, ds_list_set => 2, ds_list_replace => 2,
                   ds_list_insert => 2);

my @files = @ARGV;
my (%text, %numbers);
my $header_numbers = '';
for my $file (@files) {
    open(my $in, '<', $file) or die "$file: $!";
    local $/;
    $text{$file} = blank_comments_and_texts(<$in>);
    close $in;
}
for my $file (@files) {
    my $text = $text{$file};
    my @own = $text =~ /constexpr\s+(?:int|int32_t|int64_t|double)\s+(k\w+)\s*(?:\[\s*\w*\s*\]\s*=\s*\{|=)\s*[0-9]/g;
    # The variable of a loop over an array of numbers holds a number too.
    my %arrays = map { $_ => 1 } $text =~ /constexpr\s+\w+\s+(k\w+)\s*\[\s*\w*\s*\]\s*=\s*\{\s*[0-9]/g;
    while ($text =~ /for\s*\(\s*(?:const\s+)?\w+&?\s+(\w+)\s*:\s*(k\w+)\s*\)/g) {
        push @own, $1 if $arrays{$2};
    }
    $numbers{$file} = \@own;
}
my @header_numbers = map { @{$numbers{$_}} } grep { /\.h$/ } @files;

# The game's own functions: each script and helper with its body and the texts that stand for its arguments (a
# script's Argument(argc, args, n) and the names it gives them, a helper's parameters).
my @functions;
for my $file (@files) {
    my $text = $text{$file};
    while ($text =~ /TaggedValue&\s+(kzl_Script_\w+)\([^{;]*?\)\s*\{/g) {
        my ($name, $open) = ($1, pos($text) - 1);
        my $body = substr($text, $open, block_end($text, $open) - $open);
        my %stands = map { ("Argument(argc, args, $_)" => $_) } 0 .. 15;
        while ($body =~ /\b(\w+)\s*(?:=|\{)\s*Argument\(argc,\s*args,\s*(\d+)\)\s*[;}]/g) {
            $stands{$1} = $2;
        }
        push @functions, {name => $name, file => $file, body => $body, at => $open, stands => \%stands};
    }
    while ($text =~ /^[A-Za-z][\w:<>&*\s]*?[\s&*]([A-Z]\w*)\(kzl::Scope&\s*\w+((?:\s*,[^(){};]*)?)\)\s*\{/mg) {
        my ($name, $parameters, $open) = ($1, $2, pos($text) - 1);
        my $body = substr($text, $open, block_end($text, $open) - $open);
        my %stands;
        my @parameters = grep { /\S/ } split /,/, $parameters;
        for my $place (0 .. $#parameters) {
            $stands{$1} = $place if $parameters[$place] =~ /(\w+)\s*(?:=.*)?$/s;
        }
        push @functions, {name => $name, file => $file, body => $body, at => $open, stands => \%stands};
    }
}
our $helpers = join('|', sort map { $_->{name} } grep { $_->{name} !~ /^kzl_/ } @functions) || '(?!)';

# The places at which a call takes a resource: the built-ins' table and, unless $table_only, what was found of the
# game's functions.
my (%found_places, %table_places);
sub places_of {
    my ($name, $table_only) = @_;
    $table_places{$name} //= [map { $name =~ $_->[0] ? @{$_->[1]} : () } @resource_places];
    my %places = map { $_ => 1 } (@{$table_places{$name}}, $table_only ? () : keys %{$found_places{$name} // {}});
    return sort { $a <=> $b } keys %places;
}

# First pass: the slots that anywhere hold, or are a list of, resources, and the script arguments that receive a
# resource constant.
my (%resource_lists, %resource_slots);
for my $file (@files) {
    for_each_call($text{$file}, sub {
        my ($name, $args) = @_;
        if ($name =~ /^kzl_Script_/) {
            for my $place (grep { $args->[$_][0] =~ /^$resource/ } 0 .. $#$args) {
                $found_places{$name}{$place} = 1;
            }
        }
        return unless exists $list_values{$name} && @$args > $list_values{$name};
        my $slot = slot_of($args->[0][0]);
        $resource_lists{$slot} = 1 if defined $slot && grep { $_->[0] =~ /^$resource/ } @$args[1 .. $#$args];
    });
    while ($text{$file} =~ /(?:SetVar\(|\.(?:Self|Global|Var)\()\s*(var::\w+)\s*(?:\)\s*=(?!=)|,)\s*$resource/g) {
        $resource_slots{$1} = 1;
    }
}
# Then what a function passes on to a place that takes a resource, or keeps where a resource is kept, it takes there
# itself, until nothing changes.
my $kept_slots = join('|', map { quotemeta } sort keys %resource_slots) || '(?!)';
for (my $changed = 1; $changed;) {
    $changed = 0;
    for my $function (@functions) {
        my $takes = sub {
            my ($own) = @_;
            return unless defined $own && !$found_places{$function->{name}}{$own};
            $found_places{$function->{name}}{$own} = 1;
            $changed = 1;
        };
        for_each_call($function->{body}, sub {
            my ($name, $args) = @_;
            $takes->($function->{stands}{$args->[$_][0]}) for grep { $_ < @$args } places_of($name);
        });
        while ($function->{body} =~ /(?:SetVar\(builtin_var::(?:sprite_index|object_index|mask_index),|
                                      \.(?:Self|Global)\((?:$kept_slots)\)\s*=(?!=))\s*(\w+)\s*[;)]/xg) {
            $takes->($function->{stands}{$1});
        }
    }
}

# Where a value is kept as a resource: as the instance's sprite, object or mask, or in a slot that elsewhere holds a
# resource (assigned, compared, or set by SetVar). Each match ends where the kept value begins.
our $kept = qr/(builtin_var::(?:sprite_index|object_index|mask_index)|(?<=\.Self\(|\.Global\()(?:$kept_slots))\b\s*
               (?:\)\s*([!=]?=)|,)\s*/x;

# The fields of the game's structs in their order, and the rows of the tables of them (a single record is a table
# of one row): each row's values with the field each sets.
my %struct_fields;
for my $file (@files) {
    my $text = $text{$file};
    while ($text =~ /\bstruct\s+(\w+)\s*\{/g) {
        my ($struct, $open) = ($1, pos($text) - 1);
        $struct_fields{$struct} = [fields(substr($text, $open + 1, block_end($text, $open) - $open - 2))];
    }
}
my $structs = join('|', sort keys %struct_fields) || '(?!)';
my @rows;
for my $file (@files) {
    my $text = $text{$file};
    while ($text =~ /(?:std::(?:array|vector)<\s*($structs)\s*(?:,[^<>]*)?>|\b($structs))
                     \s+\w+\s*(?:\[[^\]]*\])?\s*=?\s*\{/xg) {
        my ($struct, $open) = ($1 // $2, pos($text) - 1);
        # Braces around braces only are a table's (std::array adds one pair); the innermost are its rows.
        my @braces = ($open);
        for (;;) {
            my @items = grep { $_->[0] ne '' } map { @{arguments($text, $_ + 1)} } @braces;
            last if !@items || grep { $_->[0] !~ /^\{/ } @items;
            @braces = map { $_->[1] } @items;
        }
        for my $brace (@braces) {
            my @items = grep { $_->[0] ne '' } @{arguments($text, $brace + 1)};
            my @values;
            for my $place (0 .. $#items) {
                my ($value, $at) = @{$items[$place]};
                my $field = $struct_fields{$struct}[$place];
                if ($value =~ /^\.(\w+)\s*=\s*/) {
                    ($field, $value, $at) = ($1, substr($value, $+[0]), $at + $+[0]);
                }
                push @values, [$field, $value, $at] if defined $field;
            }
            push @rows, {file => $file, struct => $struct, values => \@values};
        }
    }
}
# A field holds a resource where a value of it goes where a resource goes (look.sprite passed to draw_sprite), or
# where a row of a table of its struct sets it to a resource constant.
my (%used_fields, %resource_fields);
for my $file (@files) {
    for_each_resource_value($text{$file}, sub {
        $used_fields{$1} = 1 if $_[0] =~ /^\w+(?:\[[^\]]*\])?(?:(?:\.|->)\w+)*(?:\.|->)(\w+)$/;
    });
}
for my $row (@rows) {
    for (@{$row->{values}}) {
        my ($field, $value, $at) = @$_;
        $resource_fields{$row->{struct}}{$field} = 1
            if $used_fields{$field} || grep { $_->[0] =~ /^$resource/ } leaves($value, $at);
    }
}

my $status = 0;
for my $file (@files) {
    my %names = map { $_ => 1 } (@{$numbers{$file}}, @header_numbers);
    my $number = join('|', sort keys %names) || '(?!)';
    my $bare = qr/^(?:Value(?:::\w+)?\()?(?:[0-9]|(?:\w+::)?(?:$number)\b)/;
    my $text = $text{$file};
    my %reported;
    my $report = sub {
        my ($at, $what) = @_;
        return if $reported{$at}++;
        my $line = 1 + (substr($text, 0, $at) =~ tr/\n//);
        print "$file:$line: $what by a bare number (use its objects::, sprites::, sounds::, rooms:: or scripts:: constant)\n";
        $status = 1;
    };
    for_each_resource_value($text, sub {
        my ($value, $at, $what) = @_;
        $report->($at, $what) if is_bare($value, $bare);
    });
    for_each_call($text, sub {
        my ($name, $args, $at) = @_;
        if (exists $alike_values{$name}) {
            my @values = map { leaves(@$_) } @$args[$alike_values{$name} .. $#$args];
            if (grep { $_->[0] =~ /^$resource/ } @values) {
                $report->($_->[1], "a value beside resources in $name") for grep { is_bare($_->[0], $bare) } @values;
            }
        }
        if (exists $list_values{$name} && @$args > $list_values{$name}) {
            my $slot = slot_of($args->[0][0]);
            if (defined $slot && $resource_lists{$slot}) {
                my @values = $name eq 'ds_list_add' ? @$args[1 .. $#$args] : ($args->[$list_values{$name}]);
                $report->($_->[1], "a value of the resource list $slot")
                    for grep { is_bare($_->[0], $bare) } map { leaves(@$_) } @values;
            }
        }
    });
    # A script's own resource argument compared with a number.
    for my $function (grep { $_->{file} eq $file && $_->{name} =~ /^kzl_Script_/ } @functions) {
        my %places = map { $_ => 1 } places_of($function->{name});
        my @names = grep { /^\w+$/ && $places{$function->{stands}{$_}} } keys %{$function->{stands}};
        next unless @names;
        my $argument = join('|', sort @names);
        my $body = $function->{body};
        while ($body =~ /\b(?:$argument)\s*[!=]=\s*/g) {
            $report->($function->{at} + $_->[1], "a resource compared in $function->{name}")
                for grep { is_bare($_->[0], $bare) } leaves(expression($body, pos($body), 1));
        }
    }
    # A resource field of a table's row.
    for my $row (grep { $_->{file} eq $file } @rows) {
        for (grep { $resource_fields{$row->{struct}}{$_->[0]} } @{$row->{values}}) {
            my ($field, $value, $at) = @$_;
            $report->($_->[1], "a resource in the field $field of $row->{struct}")
                for grep { is_bare($_->[0], $bare) } leaves($value, $at);
        }
    }
    # A local variable that a built-in takes as a resource or that is kept as one, or given to one that is: each
    # value it is given. Only the built-ins' places count here: a game function may take a resource at a place only
    # for some values of its other arguments (the legacy background setter takes a sprite or a flag).
    for my $body (function_bodies($text)) {
        my ($open, $end) = @$body;
        my $code = substr($text, $open, $end - $open);
        my %counters = map { $_ => 1 } grep { defined } $code =~ /(?:\+\+|--)\s*(\w+)|(\w+)\s*(?:\+\+|--|[-+]=)/g;
        my (%values, %held);
        while ($code =~ /(?<![\w.>:])(\w+)\s*=(?!=)\s*/g) {
            push @{$values{$1}}, leaves(expression($code, pos($code), 0));
        }
        while ($code =~ /\b(?:int|int32_t|int64_t|double|auto|Value)\s+(\w+)\s*\{|
                         \bfor\s*\(\s*(?:const\s+)?[\w:]+&?\s+(\w+)\s*:\s*\{/xg) {
            push @{$values{$1 // $2}}, map { leaves(@$_) } @{arguments($code, pos($code))};
        }
        for_each_resource_value($code, sub { $held{$_[0]} = 1 if exists $values{$_[0]} && !$counters{$_[0]} }, 1);
        my @given = keys %held;
        while (defined(my $name = shift @given)) {
            push @given, grep { exists $values{$_} && !$held{$_}++ } map { $_->[0] } @{$values{$name}};
        }
        for my $name (sort keys %held) {
            $report->($open + $_->[1], "a resource held in $name")
                for grep { is_bare($_->[0], $bare) } @{$values{$name}};
        }
    }
    while ($text =~ /constexpr\s+\w+\s+k\w*(?:Sprite|Object|Sound)s?\s*(?:\[\s*\w*\s*\]\s*=\s*\{|=)\s*[0-9]/g) {
        $report->($-[0], "a constant named for a resource holding a number");
    }
}
exit $status;

# The text with each comment and each text literal's contents replaced by spaces, lines kept in place.
sub blank_comments_and_texts {
    my ($text) = @_;
    my $blank = sub { (my $s = $_[0]) =~ s/[^\n]/ /g; $s };
    $text =~ s{(//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')}{
        my $m = $1;
        $m =~ /^["']/ ? substr($m, 0, 1) . $blank->(substr($m, 1, -1)) . substr($m, -1) : $blank->($m)
    }gse;
    return $text;
}

# Calls fn::name(scope, ...), WithEach(scope, ...) and CallScript(scope, kzl_Script_X, ...): the handler gets the
# name and the arguments after the scope (each its text and offset), whole across lines.
sub for_each_call {
    my ($text, $handler) = @_;
    while ($text =~ /\b(?:fn::(\w+)|(WithEach|$helpers)|CallScript)\(/g) {
        my $name = $1 // $2;
        my $open = pos($text);
        my $args = arguments($text, $open);
        next unless @$args;
        shift @$args;  # the scope
        if (!defined $name) {
            next unless @$args && $args->[0][0] =~ /^(kzl_Script_\w+)$/;
            $name = $1;
            shift @$args;
        }
        $handler->($name, $args, $open);
        pos($text) = $open;
    }
}

# The offset just past the block whose bracket opens at offset $at.
sub block_end {
    my ($text, $at) = @_;
    my $depth = 0;
    for (my $i = $at; $i < length $text; ++$i) {
        my $c = substr($text, $i, 1);
        ++$depth if $c =~ /[([{]/;
        return $i + 1 if $c =~ /[)\]}]/ && --$depth == 0;
    }
    return length $text;
}

# The top-level arguments of the call whose parenthesis opens at offset $at: [text, offset] each.
sub arguments {
    my ($text, $at) = @_;
    my (@args, $depth, $start);
    ($depth, $start) = (0, $at);
    for (my $i = $at; $i < length $text; ++$i) {
        my $c = substr($text, $i, 1);
        if ($c =~ /[([{]/) {
            ++$depth;
        } elsif ($c =~ /[)\]}]/) {
            if ($depth == 0) {
                push @args, argument($text, $start, $i) if $i > $at || @args;
                return \@args;
            }
            --$depth;
        } elsif ($c eq ',' && $depth == 0) {
            push @args, argument($text, $start, $i);
            $start = $i + 1;
        }
    }
    return [];
}

sub argument {
    my ($text, $from, $to) = @_;
    my $arg = substr($text, $from, $to - $from);
    $arg =~ /^(\s*)/;
    my $lead = length $1;
    $arg =~ s/^\s+|\s+$//g;
    return [$arg, $from + $lead];
}

# The slot a list argument names (s.Self(var::_PreyList) is var::_PreyList), if it names one.
sub slot_of {
    my ($arg) = @_;
    return $arg =~ /^\w+\.(?:Self|Global|Var)\((var::\w+)\)$/ ? $1 : undef;
}

# Calls $handler with each value that goes where a resource goes in $text (each branch of a choice on its own), its
# offset and what that place is: an argument at a place that takes a resource (with $table_only, a built-in's), a
# value kept where one is kept.
sub for_each_resource_value {
    my ($text, $handler, $table_only) = @_;
    for_each_call($text, sub {
        my ($name, $args) = @_;
        for my $place (grep { $_ < @$args } places_of($name, $table_only)) {
            $handler->(@$_, "a resource passed to $name") for leaves(@{$args->[$place]});
        }
    });
    while ($text =~ /$kept/g) {
        my ($slot, $compared, $at) = ($1, defined $2 && $2 ne '=', pos($text));
        $handler->(@$_, "a resource kept in $slot") for leaves(expression($text, $at, $compared));
        pos($text) = $at;
    }
}

# Whether a value is a bare number: it begins with a number or a constant holding one, or it is arithmetic on a
# resource constant or on a number (sprites::x + 1, look - 1).
sub is_bare {
    my ($value, $bare) = @_;
    return 1 if $value =~ $bare;
    my @operands = operands($value);
    return @operands > 1 && grep { /^(?:\(\s*|(?:kzl::)?Value(?:::\w+)?\(\s*)*$resource/ || $_ =~ $bare } @operands;
}

# The branches of a value's conditional operators, each without the parentheses or Value( ) around it: [text,
# offset] each.
sub leaves {
    my ($text, $at) = @_;
    for (;;) {
        $text =~ /^(\s*)(.*?)\s*$/s;
        ($text, $at) = ($2, $at + length $1);
        last unless $text =~ /^(?:(?:kzl::)?Value(?:::\w+)?)?\(/ && block_end($text, $+[0] - 1) == length $text;
        ($text, $at) = (substr($text, $+[0], -1), $at + $+[0]);
    }
    my ($question, $colon) = conditional($text);
    return ([$text, $at]) unless defined $question;
    return (leaves(substr($text, $question + 1, $colon - $question - 1), $at + $question + 1),
            leaves(substr($text, $colon + 1), $at + $colon + 1));
}

# The offsets of the question mark and the colon of the conditional operator at the top level of $text, if any.
sub conditional {
    my ($text) = @_;
    my ($question, $colon, $nested);
    walk_top_level($text, 0, 0, sub {
        my ($i, $c) = @_;
        if ($c eq '?') {
            defined $question ? ++$nested : (($question, $nested) = ($i, 0));
        } elsif ($c eq ':' && defined $question && substr($text, $i - 1, 3) !~ /::/ && $nested-- == 0) {
            $colon = $i;
        }
        return defined $colon;
    });
    return defined $colon ? ($question, $colon) : ();
}

# The operands of the arithmetic (+ - * / %) at the top level of $text: one when there is none.
sub operands {
    my ($text) = @_;
    my ($start, @operands) = (0);
    walk_top_level($text, 0, 0, sub {
        my ($i, $c) = @_;
        return 0 unless $c =~ m{[-+*/%]};
        my ($before, $next) = (substr($text, 0, $i), substr($text, $i + 1, 1));
        # Not a sign, an increment, an assignment, an arrow or an exponent's sign.
        return 0 if $before !~ /[\w)\]]\s*$/ || $next =~ /[=>]/;
        return 0 if $c =~ /[-+]/ && ($next eq $c || $before =~ /\d[eE]$/);
        push @operands, substr($text, $start, $i - $start);
        $start = $i + 1;
        return 0;
    });
    push @operands, substr($text, $start);
    s/^\s+|\s+$//g for @operands;
    return @operands;
}

# The value that begins at offset $at: up to the end of its statement, argument or block, and a compared value also
# up to a logical or conditional operator. [text, offset].
sub expression {
    my ($text, $at, $compared) = @_;
    my $end = walk_top_level($text, $at, 0, sub {
        my ($i, $c) = @_;
        return $c =~ /[;,]/ || ($compared && ($c eq '?' || substr($text, $i, 2) =~ /^(?:&&|\|\|)$/));
    });
    return (substr($text, $at, $end - $at), $at);
}

# The names of the fields a struct's body declares, in their order (its functions and static members are none).
sub fields {
    my ($body) = @_;
    my @fields;
    for my $statement (map { $_->[0] } top_level($body, ';')) {
        next if $statement =~ /\(/ || $statement =~ /^(?:static|using|struct|enum|friend|constexpr)\b/;
        for my $declarator (map { $_->[0] } top_level($statement, ',')) {
            push @fields, $1 if $declarator =~ /(\w+)\s*(?:\[[^\]]*\])?\s*(?:=.*|\{.*\})?$/s;
        }
    }
    return @fields;
}

# The parts of $text between separators $separator outside brackets and angle brackets: [text, offset] each.
sub top_level {
    my ($text, $separator) = @_;
    my ($start, @parts) = (0);
    walk_top_level($text, 0, 1, sub {
        my ($i, $c) = @_;
        return 0 unless $c eq $separator;
        push @parts, argument($text, $start, $i);
        $start = $i + 1;
        return 0;
    });
    push @parts, argument($text, $start, length $text);
    return grep { $_->[0] ne '' } @parts;
}

# Walks $text from offset $from, calling $visit with each offset (and its character) outside brackets, angle brackets
# too with $angles, until $visit answers true or a closing bracket opened before $from is met. Answers the offset
# where the walk stopped, the length of $text when it ran out.
sub walk_top_level {
    my ($text, $from, $angles, $visit) = @_;
    my ($open, $close) = $angles ? (qr/[([{<]/, qr/[)\]}>]/) : (qr/[([{]/, qr/[)\]}]/);
    my $depth = 0;
    for (my $i = $from; $i < length $text; ++$i) {
        my $c = substr($text, $i, 1);
        if ($c =~ $open) {
            ++$depth;
        } elsif ($c =~ $close) {
            return $i if --$depth < 0;
        } elsif ($depth == 0) {
            return $i if $visit->($i, $c);
        }
    }
    return length $text;
}

# The bodies of the functions defined outside any other function or struct: [offset of the opening brace, offset
# past the closing one] each.
sub function_bodies {
    my ($text) = @_;
    my (@bodies, @blocks);  # @blocks: for each brace open around here, whether it opens a namespace
    while ($text =~ /[{}]/g) {
        my $at = pos($text) - 1;
        if (substr($text, $at, 1) eq '}') {
            pop @blocks;
            next;
        }
        my $before = substr($text, $at > 200 ? $at - 200 : 0, $at > 200 ? 200 : $at);
        my $namespace = $before =~ /(?:\bnamespace(?:\s+[\w:]+)?|\bextern\s+"\s*")\s*$/;
        if (!$namespace && !grep { !$_ } @blocks and $before =~ /\)\s*(?:(?:const|noexcept|override)\s*)*$/) {
            push @bodies, [$at, block_end($text, $at)];
            pos($text) = $bodies[-1][1];
            next;
        }
        push @blocks, $namespace;
    }
    return @bodies;
}
