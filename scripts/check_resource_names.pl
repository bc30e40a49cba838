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
# - a constant, or an array of constants, named for a sprite, object or sound that holds a number.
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

# The places at which a call takes a resource: the built-ins' table and what was found of the game's functions.
my (%found_places, %table_places);
sub places_of {
    my ($name) = @_;
    $table_places{$name} //= [map { $name =~ $_->[0] ? @{$_->[1]} : () } @resource_places];
    my %places = map { $_ => 1 } (@{$table_places{$name}}, keys %{$found_places{$name} // {}});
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
    for_each_call($text, sub {
        my ($name, $args, $at) = @_;
        for my $place (places_of($name)) {
            $report->($args->[$place][1], "a resource passed to $name")
                if $place < @$args && $args->[$place][0] =~ $bare;
        }
        if (exists $alike_values{$name}) {
            my @values = @$args[$alike_values{$name} .. $#$args];
            if (grep { $_->[0] =~ /^$resource/ } @values) {
                $report->($_->[1], "a value beside resources in $name") for grep { $_->[0] =~ $bare } @values;
            }
        }
        if (exists $list_values{$name} && @$args > $list_values{$name}) {
            my $slot = slot_of($args->[0][0]);
            if (defined $slot && $resource_lists{$slot}) {
                my @values = $name eq 'ds_list_add' ? @$args[1 .. $#$args] : ($args->[$list_values{$name}]);
                $report->($_->[1], "a value of the resource list $slot") for grep { $_->[0] =~ $bare } @values;
            }
        }
    });
    my $slots = join('|', map { quotemeta } sort keys %resource_slots) || '(?!)';
    my $kept = qr/(builtin_var::(?:sprite_index|object_index|mask_index)|(?<=\.Self\(|\.Global\()(?:$slots))\b\s*
                  (?:\)\s*[!=]?=|,)\s*/x;
    while ($text =~ /$kept/g) {
        my ($slot, $at) = ($1, pos($text));
        $report->($at, "a resource kept in $slot") if substr($text, $at, 200) =~ $bare;
    }
    # A script's own resource argument compared with a number.
    for my $function (grep { $_->{file} eq $file && $_->{name} =~ /^kzl_Script_/ } @functions) {
        my %places = map { $_ => 1 } places_of($function->{name});
        my @names = grep { /^\w+$/ && $places{$function->{stands}{$_}} } keys %{$function->{stands}};
        next unless @names;
        my $argument = join('|', sort @names);
        my $body = $function->{body};
        while ($body =~ /\b(?:$argument)\s*[!=]=\s*/g) {
            my $at = pos($body);
            $report->($function->{at} + $at, "a resource compared in $function->{name}") if substr($body, $at, 200) =~ $bare;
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

# The offset just past the block whose brace opens at offset $at.
sub block_end {
    my ($text, $at) = @_;
    my $depth = 0;
    for (my $i = $at; $i < length $text; ++$i) {
        my $c = substr($text, $i, 1);
        ++$depth if $c eq '{';
        return $i + 1 if $c eq '}' && --$depth == 0;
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
